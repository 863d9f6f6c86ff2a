#include "game/services/purchasing/no_ads_button.h"

#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/shop_manager.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {
namespace {

bool NoAdsOwned() {
    return Inventory::Instance()->NoAds.Value();
}

}  // namespace

void NoAdsButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("root", root);
    f("btn", btn);
}

void NoAdsButton::InitializeScreen() {
    screenType = ScreenType::BUTTON_NO_ADS;
    engine::Button* button = btn.get();
    if (!button) return;
    UIManager::mainMenuButtons.push_back(btn);
    button->onClick.AddListener([button] {
        UIManager::LockMainMenuButtons(button);
        UIManager::Instance()->GoToComposition(Composition::OFFER_NO_ADS);
    });
}

void NoAdsButton::Show(Action onComplete) {
    if (NoAdsOwned()) {
        if (onComplete) onComplete();
        return;
    }
    // The show's own end marks the screen shown: the gate is applied again after it.
    engine::Ref<NoAdsButton> self(this);
    Screen::Show([self, onComplete] {
        if (NoAdsButton* button = self.get()) button->ShowBtn();
        if (onComplete) onComplete();
    });
    ShowBtn();
}

void NoAdsButton::ShowInstant() {
    if (NoAdsOwned()) return;
    Screen::ShowInstant();
    ShowBtn();
}

void NoAdsButton::ShowBtn() {
    const int level = Inventory::Instance()->completion.Value().level;
    const bool open = level >= Orvik::Data::DB::Instance()->purchases()->levelShowNoAds;
    shown = open;
    if (engine::GameObject* visible = root.get()) visible->SetActive(open);
    auto* shop = Orvik::Purchasing::ShopManager::Instance();
    restored_ = shop->PurchasesRestored.Subscribe([this](bool success) { PurchaseRestored(success); });
    completed_ = shop->PurchaseSuccessfullyCompleted.Subscribe(
        [this](bool success, const std::string& id) { PurchaseCompleted(success, id); });
}

// Once no-ads is owned the button stays down; the one hide that still runs is its own, when the
// purchase or restore it was listening to ends.
void NoAdsButton::Hide(Action onComplete) {
    if (NoAdsOwned() && !restored_.active() && !completed_.active()) {
        if (onComplete) onComplete();
        return;
    }
    Screen::Hide(std::move(onComplete));
    restored_.Reset();
    completed_.Reset();
}

void NoAdsButton::PurchaseRestored(bool success) {
    if (success) Hide();
}

void NoAdsButton::PurchaseCompleted(bool success, const std::string& id) {
    // Only the no-ads product retires the button; a bundle bought meanwhile leaves it.
    if (success &&
        id ==
            Orvik::Data::DB::Instance()->purchases()->GetPurchaseObject(Orvik::Data::PurchaseKey::NO_ADS)->id)
        Hide();
}

}  // namespace Orvik::UI
