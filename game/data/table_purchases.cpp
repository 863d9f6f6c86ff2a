/*
 * Turns purchase keys into typed purchase objects and checks that the table's references to other
 * records hold. The getters go through GetPurchaseObject and then ask the object for its bundle or
 * starter-pack view. CheckContents does not use them: it compares the key stored in each purchase
 * object, passes over records without an object and throws at the first fault it finds. The two
 * level gates read their edition switch from DB.
 */
#include "game/data/table_purchases.h"

#include <algorithm>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"

namespace Orvik::Data {

using Orvik::Purchasing::BundlePurchaseObject;
using Orvik::Purchasing::PurchaseObject;
using Orvik::Purchasing::StarterPackPurchaseObject;

PurchaseObject* TablePurchases::GetPurchaseObject(PurchaseKey key) {
    // The record keeps ownership, so callers must not delete the result. It is null when the
    // record exists but holds no object.
    return GetItem(key).purchase.get();
}

BundlePurchaseObject* TablePurchases::GetBundlePurchaseObject(PurchaseKey key) {
    PurchaseObject* object = GetPurchaseObject(key);
    return object ? object->AsBundle() : nullptr;
}

StarterPackPurchaseObject* TablePurchases::GetStarterPackPurchaseObject(PurchaseKey key) {
    PurchaseObject* object = GetPurchaseObject(key);
    return object ? object->AsStarterPack() : nullptr;
}

StarterPackPurchaseObject* TablePurchases::GetActiveOffer() {
    return GetStarterPackPurchaseObject(starterPack);
}

std::vector<BundlePurchaseObject*> TablePurchases::GetWeekendOffers() {
    // The list has two entries whatever the data, so a position always means the same offer; test
    // each for null before use.
    return {GetBundlePurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE1),
            GetBundlePurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE2)};
}

void TablePurchases::CheckContents(const TableSkins* skins, const TableAbilities* abilities,
                                   const TableSuperpowers* superpowers) const {
    for (const SerializedProduct& product : items) {
        const PurchaseObject* object = product.purchase.get();
        if (!object) continue;
        // Worked out once per product because each message about it starts with this name.
        const std::string file = engine::Assets::DisplayName(object->assetPath() + ".json");
        // Throws on every call, so the checks after it run only when the reference was found.
        const auto fault = [&](const char* field, const std::string& value, const std::string& table) {
            throw engine::Exception(
                engine::Format("{0}: {1} {2}: the {3} table has no such record", file, field, value, table));
        };
        // A group product counts as present only if some record holds an object with that key; a
        // record without an object does not satisfy it.
        for (PurchaseKey key : object->groupPurchases)
            if (!std::any_of(items.begin(), items.end(), [key](const SerializedProduct& p) {
                    return p.purchase && p.purchase->key == key;
                }))
                fault("groupPurchases", engine::EnumToString(key), "purchases");
        // The object checks its own contents and answers with text, where empty means no fault;
        // the file name is added here.
        if (const std::string why = object->ContentsFault(skins, abilities, superpowers); !why.empty())
            throw engine::Exception(file + ": " + why);
    }
    // Gives null for an unknown key where GetItem would throw, so the checks below can report it
    // in their own words.
    const auto find = [this](PurchaseKey key) -> const PurchaseObject* {
        for (const SerializedProduct& p : items)
            if (p.purchase && p.purchase->key == key) return p.purchase.get();
        return nullptr;
    };
    const auto fileOf = [](const engine::DataAsset& asset) {
        return engine::Assets::DisplayName(asset.assetPath() + ".json");
    };
    // The shop and the offer screen make their cards from these templates.
    for (PurchaseKey key : ActiveBundles) {
        // The two faults name different files: a missing record is reported against this table, a
        // missing template against the product's own file.
        const PurchaseObject* object = find(key);
        if (!object)
            throw engine::Exception(
                engine::Format("{0}: ActiveBundles {1}: the purchases table has no such record",
                               fileOf(*this), engine::EnumToString(key)));
        if (!object->bundleShopTemplatePfb)
            throw engine::Exception(engine::Format(
                "{0}: bundleShopTemplatePfb: {1} is in ActiveBundles but has no shop card template",
                fileOf(*object), engine::EnumToString(key)));
    }
    // A starterPack key that matches no object passes; the template is required only of a pack
    // that exists.
    if (const PurchaseObject* pack = find(starterPack); pack && !pack->bundleOfferTemplatePfb)
        throw engine::Exception(engine::Format(
            "{0}: bundleOfferTemplatePfb: the starter pack has no offer card template", fileOf(*pack)));
}

int TablePurchases::LevelShowStarterPack() const {
    // The switch is read on each call and the stored field stays as it is, so callers that need
    // the gate should use this method, not levelShowStarterPack.
    return DB::Instance()->ChineseVersion ? 999999 : levelShowStarterPack;
}

int TablePurchases::LevelShowShop() const {
    return DB::Instance()->ChineseVersion ? 999999 : levelShowShop;
}

}  // namespace Orvik::Data
