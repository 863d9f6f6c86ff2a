#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/purchase_key.h"

namespace Orvik::Data {
class TableAbilities;
class TableSkins;
class TableSuperpowers;
}  // namespace Orvik::Data

namespace Orvik::Purchasing {

class BundlePurchaseObject;
class StarterPackPurchaseObject;

// As the purchasing package names the kinds of product.
enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
ENGINE_ENUM_NAMES(ProductType, Consumable, NonConsumable, Subscription)

// A store product of the catalogue: its description as the purchases table reads it, its key's
// analytics texts, its grants and the templates of the cards that sell it.
class PurchaseObject : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("purchaseName", purchaseName);
        f("key", key);
        f("id", id);
        // "type" names the asset's own class in a data file, so the product type goes by another name.
        f("productType", type);
        f("price", price);
        f("groupPurchases", groupPurchases);
        f("bundleShopTemplatePfb", bundleShopTemplatePfb);
        f("bundleOfferTemplatePfb", bundleOfferTemplatePfb);
    }

    // The key's texts (see PurchaseKey).
    std::string GetAnalyticsInAppType() const { return Orvik::Data::GetAnalyticsInAppType(key); }
    std::string GetAFAnalyticsClickedEventName() const {
        return Orvik::Data::GetAFAnalyticsClickedEventName(key);
    }
    std::string GetAFAnalyticsBoughtEventName() const {
        return Orvik::Data::GetAFAnalyticsBoughtEventName(key);
    }

    // The grant after a purchase made now by a tap, with animations.
    virtual void ApplyPurchaseEffect() {}
    // The grant at once, without animations.
    virtual void ApplyPurchaseEffectInstant() {}
    // The grant of a purchase the store delivers without a request.
    virtual void ApplyPurchaseEffectRestoreAndroid() {}

    // The product as its kind, or null when it is not one: the kinds are the store's, above the
    // catalogue.
    virtual BundlePurchaseObject* AsBundle() { return nullptr; }
    virtual StarterPackPurchaseObject* AsStarterPack() { return nullptr; }
    // Minutes of an offer's first window; 0 for a product that is no offer.
    virtual float OfferLifeTime() const { return 0; }
    // Why the catalogue refuses what the product grants, as "field value: the name table has no
    // such record", or empty. A table that is null is not checked.
    virtual std::string ContentsFault(const Orvik::Data::TableSkins* skins,
                                      const Orvik::Data::TableAbilities* abilities,
                                      const Orvik::Data::TableSuperpowers* superpowers) const {
        (void)skins;
        (void)abilities;
        (void)superpowers;
        return {};
    }

    std::string purchaseName;  // localisation term of the display name
    Orvik::Data::PurchaseKey key = Orvik::Data::PurchaseKey::NO_ADS;
    std::string id;  // store product id
    ProductType type = ProductType::Consumable;
    // Shown on the cards; the store's localised price replaces it when the store starts.
    std::string price;
    std::vector<Orvik::Data::PurchaseKey> groupPurchases;
    // Templates whose root carries a BundleCard: the shop's card and the offer screen's.
    engine::Ref<engine::GameObject> bundleShopTemplatePfb;
    engine::Ref<engine::GameObject> bundleOfferTemplatePfb;
};

}  // namespace Orvik::Purchasing
