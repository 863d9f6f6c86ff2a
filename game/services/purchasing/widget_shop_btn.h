#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's shop button, for every A/B group but 1 (which has the bar's), from completion
// level levelShowShop - 1 on. A tap opens the shop with the other menu buttons locked.
class WidgetShopBtn : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_SHOP_BTN; }
    void InitializeScreen() override;
    // Outside the gate Show only calls back and ShowInstant does nothing.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    static bool MayShow();
    void OnClick();

    engine::Ref<engine::Button> btn;
};

}  // namespace Orvik::UI
