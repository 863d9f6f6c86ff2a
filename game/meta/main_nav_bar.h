#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/meta/main_nav_bar_btn.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The row of buttons at the bottom of the main menu: superpowers, abilities, skins, the hero base
// and, in A/B group 1 only, the shop. It stays hidden until the player has completed
// sharedGameData.mainNavBarUnlockLevel levels or bought anything but the no-ads product; the rule
// is asked again on every show, and the bar never hides itself. Each show lets every button
// decide its own look.
class MainNavBar : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    // When the bar may not show it stays hidden: Show calls back at once, ShowInstant does
    // nothing.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    // Whether the saved progress and purchases let the bar show now.
    static bool MayShow();
    // OnShow of every button, in column order.
    void DoShow();
    // The bar's buttons stop (or start again) taking presses: their button components are
    // switched off, on top of the main-menu lock.
    void DisableButtons();
    void EnableButtons();
    // The visible columns: children of _root active in the hierarchy.
    int GetButtonCount() const;

    engine::Ref<engine::GameObject> _root;
    engine::Ref<MainNavBarBtn> _superpowersBtn;
    engine::Ref<MainNavBarBtn> _abilitiesBtn;
    engine::Ref<MainNavBarBtn> _skinsBtn;
    engine::Ref<MainNavBarBtn> _baseBtn;
    engine::Ref<MainNavBarBtn> _shopBtn;

private:
    // The shop exists in A/B group 1 only.
    static bool HasShop();
    void SetButtonsEnabled(bool enabled);
};

}  // namespace Orvik::UI
