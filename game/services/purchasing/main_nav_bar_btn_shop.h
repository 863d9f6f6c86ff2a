#pragma once

#include "game/meta/main_nav_bar_btn.h"

namespace Orvik::UI {

// The bar's shop button: open from the purchases table's levelShowShop on, whatever the group or
// build; the locked label names the level after it.
class MainNavBarBtnShop : public MainNavBarBtn {
public:
    MainNavBarBtnShop() { _state = State::None; }

    void OnShow() override;
    void SetState(State state) override;
    void OnClick() override;
};

}  // namespace Orvik::UI
