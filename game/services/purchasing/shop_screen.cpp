/*
 * Builds the shop's bundle cards once and refreshes them on every show. Show and ShowInstant meet
 * in ShowCommon, which makes the cards if made_ is still false, resets the scroll, calls OnShow on
 * the live cards and sends the store event. Offers can make the cards as well, so a caller may ask
 * for them before the first show.
 */
#include "game/services/purchasing/shop_screen.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void ShopScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_backBtn", _backBtn);
    f("_contentRoot", _contentRoot);
}

void ShopScreen::InitializeScreen() {
    screenType = ScreenType::SCREEN_SHOP;
    if (engine::Button* back = _backBtn.get()) {
        // A Ref lets a late tap find null once the screen is gone.
        const engine::Ref<ShopScreen> self(this);
        back->onClick.AddListener([self] {
            if (ShopScreen* screen = self.get()) screen->Back();
        });
    }
    if (!_contentRoot) engine::Log::Error("ShopScreen: no _contentRoot for the cards");
}

void ShopScreen::MakeCards() {
    // Set before the early return, so a missing root or an unusable template is not tried again on
    // each show. A change to ActiveBundles after this point adds no card.
    made_ = true;
    engine::Transform* root = _contentRoot.get();
    if (!root) return;
    Orvik::Data::TablePurchases& table = *Orvik::Data::DB::Instance()->purchases();
    for (Orvik::Data::PurchaseKey key : table.ActiveBundles) {
        Orvik::Purchasing::PurchaseObject* offer = table.GetPurchaseObject(key);
        // The table's load refuses a bundle without a template; this guards a table made in code.
        if (!offer || !offer->bundleShopTemplatePfb) continue;
        engine::GameObject* made = engine::Instantiate(offer->bundleShopTemplatePfb, root);
        BundleCard* card = made->GetComponent<BundleCard>();
        if (!card) {
            engine::Log::Error("ShopScreen: the shop template of " + engine::EnumToString(key) +
                               " has no BundleCard");
            continue;
        }
        // The cast tells Init at compile time that this is a bundle; passed as offer, it would be
        // seen only as a plain PurchaseObject.
        if (auto* bundle = dynamic_cast<Orvik::Purchasing::BundlePurchaseObject*>(offer))
            card->Init(bundle, this);
        else
            card->Init(offer, this);
        _offers.push_back(card);
    }
}

std::vector<BundleCard*> ShopScreen::Offers() {
    if (!made_) MakeCards();
    // Cards destroyed since they were made are left out, so an index in this list can differ from
    // the one in _offers.
    std::vector<BundleCard*> cards;
    for (const engine::Ref<BundleCard>& card : _offers)
        if (BundleCard* live = card.get()) cards.push_back(live);
    return cards;
}

void ShopScreen::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    ShowCommon();
}

void ShopScreen::ShowInstant() {
    Screen::ShowInstant();
    ShowCommon();
}

void ShopScreen::ShowCommon() {
    // Before the scroll goes back to the top, which the cards' height sets.
    if (!made_) MakeCards();
    if (auto* scroll = gameObject()->GetComponentInChildren<engine::ScrollRect>(true))
        scroll->SetVerticalNormalizedPosition(1);
    // Offers returns its own vector, so a change to _offers during OnShow would not disturb this
    // loop.
    for (BundleCard* card : Offers()) card->OnShow();
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendStoreAppearEvent("store");
}

void ShopScreen::Back() {
    UIManager::UnlockMainMenuButtons();
    UIManager::Instance()->GoToComposition(Composition::META_MAIN);
}

}  // namespace Orvik::UI
