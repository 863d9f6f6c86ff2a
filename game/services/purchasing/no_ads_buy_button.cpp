/*
 * Sells the product whose key is set on the component and keeps its price label current. OnEnable
 * hooks up the button and the shop's events, and OnDisable undoes those hooks. Purchase finds the
 * product in the purchases table and hands its id to the shop.
 */
#include "game/services/purchasing/no_ads_buy_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/data/db.h"
#include "game/data/serialized_product.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"

namespace Orvik::Purchasing {

void NoAdsBuyButton::Reflect(engine::Fields& f) {
    f("key", key);
    f("hasPrice", hasPrice);
    f("priceLabel", priceLabel);
}

// Returns the first entry with the key, skipping entries without a purchase object, or null. The
// pointer leads into the table itself.
Orvik::Data::SerializedProduct* NoAdsBuyButton::Product() const {
    for (Orvik::Data::SerializedProduct& p : Orvik::Data::DB::Instance()->purchases()->Items())
        if (p.purchase && p.purchase->key == key) return &p;
    return nullptr;
}

void NoAdsBuyButton::OnEnable() {
    if (engine::Button* button = gameObject()->GetComponent<engine::Button>())
        click_ = button->onClick.AddListener([this] { Purchase(); });
    auto* shop = ShopManager::Instance();
    initialized_ = shop->OnInitializeProduct.Subscribe(
        [this](Orvik::Data::SerializedProduct& product) { OnInitializeProduct(product); });
    // The product may have been initialized before this button was enabled, so the price is set
    // now as well as on the event.
    if (Orvik::Data::SerializedProduct* product = Product()) OnInitializeProduct(*product);
    restored_ = shop->PurchasesRestored.Subscribe([](bool) {});
}

void NoAdsBuyButton::OnDisable() {
    // Zero means no click listener was added, so a repeated disable removes nothing.
    if (engine::Button* button = gameObject()->GetComponent<engine::Button>(); button && click_)
        button->onClick.RemoveListener(click_);
    click_ = 0;
    initialized_.Reset();
    restored_.Reset();
}

void NoAdsBuyButton::OnInitializeProduct(Orvik::Data::SerializedProduct& product) {
    if (product.purchase && product.purchase->key == key) SetProductPrice(product.price());
}

void NoAdsBuyButton::SetProductPrice(const std::string& price) {
    // A button set up without a price keeps its label as it is.
    if (!hasPrice) return;
    if (engine::Text* label = priceLabel.get()) label->SetText(price);
}

void NoAdsBuyButton::Purchase() {
    // Ownership is checked for the no-ads key only; a button with another key asks the shop on
    // each tap.
    if (key == Orvik::Data::PurchaseKey::NO_ADS && Inventory::Instance()->NoAds.Value()) return;
    Orvik::Data::SerializedProduct* product = Product();
    if (!product) {
        engine::Log::Error("NoAdsBuyButton: no product with key " + engine::EnumToString(key) +
                           " in DB.purchases");
        return;
    }
    const std::string id = product->Id();
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Store_try_buy", {{"product_type", id}});
    auto* shop = ShopManager::Instance();
    // Listening starts before the request so that an answer given during the call is heard.
    completed_ = shop->PurchaseSuccessfullyCompleted.Subscribe(
        [this](bool success, const std::string& purchased) { PurchaseCompleted(success, purchased); });
    // A refusal before the store was asked ends the wait at once.
    if (!shop->PurchaseProductWithID(id)) completed_.Reset();
}

void NoAdsBuyButton::PurchaseCompleted(bool /*success*/, const std::string& /*id*/) {
    completed_.Reset();
}

}  // namespace Orvik::Purchasing
