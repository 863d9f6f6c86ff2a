#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/meta/main_nav_bar_btn.h"

namespace Orvik::UI {

// Column 3 of the navigation bar: the hero base. Locked until levelToUnlock levels are completed;
// its badge shows until the base is first entered, or while a token would upgrade an item other
// than BERSERK. Its tutorial step runs once per save. A tap covers the menu with the hero-base
// transition and opens the locks screen, or the base itself once it is open.
class MainNavBarBtnHeroBase : public MainNavBarBtn {
public:
    void Reflect(engine::Fields& f);

    void OnShow() override;
    // Locked, the label names the level to reach: levelToUnlock + 1.
    void SetState(State state) override;
    void OnClick() override;

    // Whether some item other than BERSERK could take its next level with the tokens at hand.
    static bool AnyItemUpgradable();

    engine::Vector3 _ftueFingerRotation{0, 0, 120};  // Euler degrees

private:
    void StartTutorialStep();
};

}  // namespace Orvik::UI
