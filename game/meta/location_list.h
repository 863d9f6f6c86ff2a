#pragma once

#include <array>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/location_list_item.h"

namespace Orvik::UI {
class ScreenLocationList;
}

namespace Orvik::UI::Components {

// The drag carousel of the location cards. Card i sits at slot offset i × (W + spacing) (W the
// first card's width) minus the scroll; the card nearest the middle is the selected one, full
// size, and its neighbours shrink, fade and tint as scaleCurve says over the distance fromTo.
//
// A drag follows the finger (sensitivity scroll units per pixel). On release the mean of the last
// four per-frame speeds throws the scroll on (throwSensitivity, at most maxPath), the nearest card
// to where it would land is chosen, but never more than one card from the one that was in the
// middle when the finger went down, and the scroll settles on it in at least maxDuration / 2.
// Speeds are measured on real time and the settle runs on real time: the menu may stand at time
// scale 0. Presses and releases are ignored while the UI manager holds input off.
class LocationList : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    void Reflect(engine::Fields& f);

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void AddItem(LocationListItem* item);
    LocationListItem* GetItem(int i) const;
    void SelectChild(int i);
    void SelectChildAnimated(int i, float time);
    void Layout();

    // The scroll at which card i is in the middle.
    float SlotOffset(int i) const;
    int Count() const { return static_cast<int>(children.size()); }

    // Editor-set.
    float sensitivity = 1.1f;
    float throwSensitivity = 0.4f;
    float spacing = 0;
    float maxDuration = 0.5f;
    float maxPath = 500;
    engine::Ease ease = engine::Ease::InExpo;
    float minScale = 0.8f;
    engine::AnimationCurve scaleCurve{{0, 1, -1, -1}, {1, 0, -1, -1}};
    engine::Vector2 fromTo{50, 400};
    float minAlpha = 0.8f;
    engine::Color minColor{134.0f / 255, 232.0f / 255, 253.0f / 255, 1};

    // Run-time state.
    engine::Ref<engine::RectTransform> rt;
    std::vector<engine::Ref<engine::RectTransform>> children;
    std::vector<engine::Ref<LocationListItem>> children2;
    engine::Ref<ScreenLocationList> owner;
    engine::Vector2 bounds{0, 0};
    float scroll = 0;
    bool drag = false;
    engine::Vector2 pointerStartPos{0, 0};
    float startScroll = 0;
    // The finger of the running drag (the event system keeps its state).
    int pointer = 0;
    std::array<float, 4> dragSpeeds{};
    int dragSpeedIdx = 0;
    engine::Tween tweener;
    int startedFrom = -1;

private:
    void Release();
    static bool InputAllowed();
};

}  // namespace Orvik::UI::Components
