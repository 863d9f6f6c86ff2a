#pragma once

#include "game/meta/main_nav_bar_btn.h"

namespace Orvik::UI {

// The bar's skins button: open from the first skin level on, or as soon as two skins are found
// (a bundle's skin beside the standard one), with a badge while a found skin is unseen.
class MainNavBarBtnSkins : public MainNavBarBtn {
public:
    MainNavBarBtnSkins() { _state = State::None; }

    void OnShow() override;
    void SetState(State state) override;
    void OnClick() override;
};

}  // namespace Orvik::UI
