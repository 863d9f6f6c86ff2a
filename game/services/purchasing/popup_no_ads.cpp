/*
 * Shows the no-ads offer and reacts to the shop while it is open. Both shows end in Listen, which
 * subscribes to restores and completed purchases. A matching success or a tap on the back button
 * leads to Close, whose Hide drops both subscriptions and gets the return to the main menu as its
 * callback.
 */
#include "game/services/purchasing/popup_no_ads.h"

#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PopupNoAds::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("backBtn", backBtn);
}

void PopupNoAds::InitializeScreen() {
    screenType = ScreenType::POPUP_NO_ADS;
    if (engine::Button* back = backBtn.get())
        back->onClick.AddListener([this, back] {
            // A second tap during the hide would start Close again. Listen makes the button
            // interactable at the next show.
            back->SetInteractable(false);
            Close();
        });
}

void PopupNoAds::Close() {
    Hide([] {
        UIManager::UnlockMainMenuButtons();
        UIManager::Instance()->GoToComposition(Composition::META_MAIN);
    });
}

void PopupNoAds::Listen() {
    auto* shop = Orvik::Purchasing::ShopManager::Instance();
    restored_ = shop->PurchasesRestored.Subscribe([this](bool success) { PurchaseRestored(success); });
    completed_ = shop->PurchaseSuccessfullyCompleted.Subscribe(
        [this](bool success, const std::string& id) { PurchaseCompleted(success, id); });
    if (engine::Button* back = backBtn.get()) back->SetInteractable(true);
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Store_open");
}

void PopupNoAds::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    Listen();
}

void PopupNoAds::ShowInstant() {
    Screen::ShowInstant();
    Listen();
}

void PopupNoAds::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    // Without these resets a purchase made later on another screen would still reach this hidden
    // popup and call Close.
    restored_.Reset();
    completed_.Reset();
}

void PopupNoAds::PurchaseRestored(bool success) {
    if (success) Close();
}

// Runs for each completion the shop reports, so the id is compared with that of the NO_ADS record.
// A failed purchase leaves the popup open for another try.
void PopupNoAds::PurchaseCompleted(bool success, const std::string& id) {
    // Another product's success (a bundle's card on another screen) is not this offer's.
    if (!success ||
        id !=
            Orvik::Data::DB::Instance()->purchases()->GetPurchaseObject(Orvik::Data::PurchaseKey::NO_ADS)->id)
        return;
    Close();
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Store_buyed", {{"product_type", id}});
}

}  // namespace Orvik::UI
