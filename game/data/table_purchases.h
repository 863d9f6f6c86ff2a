#pragma once

#include <vector>

#include "engine/core/date_time.h"
#include "game/data/purchase_key.h"
#include "game/data/serialized_product.h"
#include "game/data/table.h"

namespace Orvik::Purchasing {
class BundlePurchaseObject;
class StarterPackPurchaseObject;
}  // namespace Orvik::Purchasing

namespace Orvik::Data {

class TableAbilities;
class TableSkins;
class TableSuperpowers;

class TablePurchases : public Table<PurchaseKey, SerializedProduct> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("ActiveBundles", ActiveBundles);
        f("starterPack", starterPack);
        f("levelOfferNoAds", levelOfferNoAds);
        f("levelShowNoAds", levelShowNoAds);
        f("levelShowShop", levelShowShop);
        f("levelShowStarterPack", levelShowStarterPack);
        f("StarterPackCooldown", StarterPackCooldown);
        f("weekendOfferStartDayOfWeek", weekendOfferStartDayOfWeek);
        f("weekendOfferStartTime", weekendOfferStartTime);
        f("weekendOfferFromLabShowDelay", weekendOfferFromLabShowDelay);
    }

    // The lookups throw for a key without a record.
    Orvik::Purchasing::PurchaseObject* GetPurchaseObject(PurchaseKey key);
    // The purchase object when it is of that kind, else null.
    Orvik::Purchasing::BundlePurchaseObject* GetBundlePurchaseObject(PurchaseKey key);
    Orvik::Purchasing::StarterPackPurchaseObject* GetStarterPackPurchaseObject(PurchaseKey key);
    // The starter pack of `starterPack`.
    Orvik::Purchasing::StarterPackPurchaseObject* GetActiveOffer();
    // The bundles of the two weekend offers, in order; an entry is null when that product is not
    // a bundle.
    std::vector<Orvik::Purchasing::BundlePurchaseObject*> GetWeekendOffers();
    // The level gates; 999999 in the edition DB.ChineseVersion selects.
    int LevelShowStarterPack() const;
    int LevelShowShop() const;
    // Throws engine::Exception naming the product's file when a bundle names a skin, ability or
    // superpower that these tables lack (a table that is null is not checked), or a group product
    // that this table lacks.
    void CheckContents(const TableSkins* skins, const TableAbilities* abilities,
                       const TableSuperpowers* superpowers) const;

    std::vector<PurchaseKey> ActiveBundles;  // the bundles the shop lists
    PurchaseKey starterPack = PurchaseKey::STARTER_PACK;
    int levelOfferNoAds = 6;
    int levelShowNoAds = 2;
    int levelShowShop = 3;
    int levelShowStarterPack = 4;
    float StarterPackCooldown = 0;
    engine::DayOfWeek weekendOfferStartDayOfWeek = engine::DayOfWeek::Friday;
    glm::ivec2 weekendOfferStartTime{9, 30};  // x hour, y minute, local time
    float weekendOfferFromLabShowDelay = 1;
};

}  // namespace Orvik::Data
