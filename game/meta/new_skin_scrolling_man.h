#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::UI {

class NewScreenSkins;

// Drags and snaps of the skins screen: sideways the strip of tabs, up and down the rows of the
// tab on show. A drag keeps the axis its first movement chose; its end snaps to a whole tab or
// row, one further when it left its rest by more than a threshold. Drags wait while a snap runs.
class NewSkinScrollingMan : public engine::Behaviour,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
public:
    NewSkinScrollingMan() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f);

    // Takes the screen on its own object and follows every tab toggle, after the screen does.
    void InitializeScreen();

    void SnapHorizontal(int idx);
    void SnapVertical(int idx);
    void SnapInstantHorizontal(int idx);
    void SnapInstantVertical(int hIdx, int vIdx);

    // The pointer's movement is in screen pixels; it moves the strip in canvas units.
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // The same in canvas units, for a caller that has them.
    void Drag(engine::Vector2 delta);
    void EndDrag();

    // The scroller's tab handler: a tab switched on by a tap snaps the strip to it.
    void OnTabActivated(bool on);

    // One tab's width: the strip's over the tab count.
    float TabWidth() const;
    bool Snapping() const { return snapTween.IsActive(); }

    engine::Ref<engine::RectTransform> horizontal;
    std::vector<engine::Ref<engine::RectTransform>> vertical;
    engine::Vector2 direction{0, 0};
    int dragVerticalTab = -1;
    float snapHorizontalTime = 0.3f;  // seconds, real time
    engine::Ease snapHorizontalEase = engine::Ease::InBack;
    float horizontalSwipeThreshold = 0.1f;  // of a tab's width
    float snapVerticalTime = 0.35f;         // seconds, real time
    engine::Ease snapVerticalEase = engine::Ease::OutExpo;
    float verticalSnapHeight = 400;       // canvas units
    float verticalSwipeThreshold = 0.1f;  // of a row
    engine::Tween snapTween;
    engine::Ref<NewScreenSkins> owner;
    bool ignoreTabUpdate = false;

private:
    int TabCount() const;
    // The index of the last toggle that is on; -1 when none is.
    int ToggleOn() const;
    engine::RectTransform* Vertical(int tab) const;
};

}  // namespace Orvik::UI
