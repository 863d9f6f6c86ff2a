#include "game/data/table_purchases.h"

#include "game/data/db.h"

namespace Orvik::Data {

using Orvik::Purchasing::BundlePurchaseObject;
using Orvik::Purchasing::PurchaseObject;
using Orvik::Purchasing::StarterPackPurchaseObject;

PurchaseObject* TablePurchases::GetPurchaseObject(PurchaseKey key) {
    return GetItem(key).purchase.get();
}

BundlePurchaseObject* TablePurchases::GetBundlePurchaseObject(PurchaseKey key) {
    return dynamic_cast<BundlePurchaseObject*>(GetPurchaseObject(key));
}

StarterPackPurchaseObject* TablePurchases::GetStarterPackPurchaseObject(PurchaseKey key) {
    return dynamic_cast<StarterPackPurchaseObject*>(GetPurchaseObject(key));
}

StarterPackPurchaseObject* TablePurchases::GetActiveOffer() {
    return GetStarterPackPurchaseObject(starterPack);
}

std::vector<BundlePurchaseObject*> TablePurchases::GetWeekendOffers() {
    return {GetBundlePurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE1),
            GetBundlePurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE2)};
}

int TablePurchases::LevelShowStarterPack() const {
    return DB::Instance()->ChineseVersion ? 999999 : levelShowStarterPack;
}

int TablePurchases::LevelShowShop() const {
    return DB::Instance()->ChineseVersion ? 999999 : levelShowShop;
}

}  // namespace Orvik::Data
