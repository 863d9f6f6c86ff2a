#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/ftue_menu.h"
#include "game/ui/composition.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The older three-tab strip of the menu: talents, missions, inventory, each a composition of its
// own, the selected tab drawn wider with its label and full-size icon, and a badge on the talents
// tab while the next shared talent price is affordable. Going to the missions asks the store for a
// review, once per installation and only online.
class ScreenNavigation : public Screen, public IFTUEMenuNavigation {
public:
    static constexpr std::string_view RateUsShowedKey = "rate_us_showed";

    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Setup() { screenType = ScreenType::META_NAVIGATION; }
    void Update() override;

    void GoToComposition(int navIdx, Composition where);
    // The argument (the coins, when the coins call) is not used.
    void CheckNotification(int coins = 0);
    void Layout(int navIdx, bool instant);
    // A tab is tappable exactly while it is off.
    void UnlockToggles();
    engine::GameObject* GetTalentsToggleRoot() const;
    void EnableWorldFxFTUE() override;

    engine::Ref<engine::ParticleSystem> worldFX;
    std::vector<engine::Ref<engine::Toggle>> navigation;
    std::vector<engine::Ref<engine::RectTransform>> icons;
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Ref<engine::RectTransform> container;
    float selectedNormalizedWidth = 0.4f;
    float timeToTween = 0.3f;
    engine::Ease tweenEasing = engine::Ease::InOutCirc;
    float downscale = 0.7f;
    engine::Ref<engine::Image> notifications;
    int lastIdx = 0;
    float rectWidth = 0;
    std::vector<engine::Vector2> originalAnchor;
    std::vector<engine::Vector2> original;
    std::vector<engine::Vector2> downscaled;

private:
    void OnTab(int k, bool on);
    static Composition CompositionOf(int k);

    engine::Subscription coinsChanged_;
};

}  // namespace Orvik::UI
