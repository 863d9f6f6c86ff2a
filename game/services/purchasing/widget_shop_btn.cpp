/*
 * Gates the main menu's shop button on the save's A/B group and completion level, and turns its
 * tap into a logged move to the shop. InitializeScreen adds the button to the list UIManager
 * shares among the menu buttons.
 */
#include "game/services/purchasing/widget_shop_btn.h"

#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void WidgetShopBtn::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("btn", btn);
}

void WidgetShopBtn::InitializeScreen() {
    screenType = ScreenType::WIDGET_SHOP_BTN;
    engine::Button* button = btn.get();
    if (!button) return;
    UIManager::mainMenuButtons.push_back(btn);
    const engine::Ref<WidgetShopBtn> self(this);
    button->onClick.AddListener([self] {
        if (WidgetShopBtn* widget = self.get()) widget->OnClick();
    });
}

// With LevelShowShop at 5 the button is there from completion level 4 on, unless the A/B group is
// 1.
bool WidgetShopBtn::MayShow() {
    const Inventory& save = *Inventory::Instance();
    return save.ABGroupSprint20.Value() != 1 &&
           save.completion.Value().level >= Orvik::Data::DB::Instance()->purchases()->LevelShowShop() - 1;
}

void WidgetShopBtn::Show(Action onComplete) {
    if (!MayShow()) {
        // The callback still runs, so a caller that waits for it goes on.
        if (onComplete) onComplete();
        return;
    }
    Screen::Show(std::move(onComplete));
}

void WidgetShopBtn::ShowInstant() {
    if (MayShow()) Screen::ShowInstant();
}

void WidgetShopBtn::OnClick() {
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAF("af_shopicon_clicked");
    UIManager::LockMainMenuButtons(btn.get());
    UIManager::Instance()->GoToComposition(Composition::SHOP);
}

}  // namespace Orvik::UI
