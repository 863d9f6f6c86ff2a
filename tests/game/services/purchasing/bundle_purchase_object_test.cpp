/*
 * Covers what a bundle hands to the player and how the purchases table refuses bad data. The grant
 * tests apply a bundle's effects to the save and compare coins, tokens, skins and abilities before
 * and after. The data tests break one thing at a time in the loaded tables, run CheckContents,
 * match the file and field named in the exception, and put the data back. That restoring matters,
 * because each later check in the same test must have a single possible cause.
 */
#include "game/services/bundle_purchase_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_purchases.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"
#include "game/save/runtime_skin_status.h"
#include "tests/game/core/game_fixture.h"
#include "tests/game/services/purchasing/store_fixture.h"

namespace store_test {
namespace {

using Orvik::Data::AbilityData;
using Orvik::Data::SkinData;
using Orvik::Purchasing::BundlePurchaseObject;

class BundlePurchaseObjectTest : public StoreFixture {
protected:
    // Dereferences the lookup unchecked, so the key must belong to a bundle in the table.
    static BundlePurchaseObject& Bundle(PurchaseKey key) {
        return *Orvik::Data::DB::Instance()->purchases()->GetBundlePurchaseObject(key);
    }
};

TEST_F(BundlePurchaseObjectTest, TheInstantGrantSelectsWhatTheTutorialHasTaughtAndTheStartDeliveryNothing) {
    Save().WaitAndSetup();  // the usage lists a selection marks
    // Taken before the grant, so the test asserts the amounts added and does not depend on what a
    // new save starts with.
    const int coins = Save().Coins.Value();
    const int tokens = Save().Tokens.Value();
    Bundle(PurchaseKey::HERO1_BUNDLE).ApplyPurchaseEffectInstant();
    EXPECT_EQ(Save().Coins.Value(), coins + 10000);
    EXPECT_EQ(Save().Tokens.Value(), tokens + 30);
    EXPECT_EQ(Save().selectedSkin.Value(), SkinData::ItemID::VIP_CYBER_BRAIN);
    // Selecting the skin does not count as the player having seen it: it is found and unlocked,
    // yet seen stays false.
    const RuntimeSkinStatus* skin = Save().GetSkinStatus(SkinData::ItemID::VIP_CYBER_BRAIN);
    EXPECT_TRUE(skin->found && skin->unlocked && !skin->seen);

    // The starter pack's ability: owned, and selected only once its screen's tutorial is done.
    BundlePurchaseObject& pack = Bundle(PurchaseKey::STARTER_PACK);
    const AbilityData::ItemID selected = Save().selectedAbility.Value();
    // The restore path gives ownership alone and leaves the selection as it was.
    pack.ApplyPurchaseEffectRestoreAndroid();
    const auto& owned = Save().abilities.Value();
    EXPECT_EQ(std::count(owned.begin(), owned.end(), AbilityData::ItemID::VAMPIRE), 1);
    EXPECT_EQ(Save().selectedAbility.Value(), selected);
    pack.ApplyPurchaseEffectInstant();
    // The ability is already owned from the restore, so this second grant must not add it again;
    // the count stays at 1.
    EXPECT_EQ(std::count(owned.begin(), owned.end(), AbilityData::ItemID::VAMPIRE), 1);
    EXPECT_EQ(Save().selectedAbility.Value(), selected);
    // The notify list follows the selection, not the ownership: it stays empty while the tutorial
    // flag is off and gains VAMPIRE in the same call that selects it.
    EXPECT_TRUE(Save().notifyAbilities.Value().empty());
    // Only this flag differs between the two instant grants. Since the ability was owned before
    // both, the change of selection below comes from the flag and not from a first-time grant.
    Save().ftueStages.Value().abilityScreenSelect = true;
    pack.ApplyPurchaseEffectInstant();
    EXPECT_EQ(Save().selectedAbility.Value(), AbilityData::ItemID::VAMPIRE);
    EXPECT_EQ(Save().notifyAbilities.Value(), std::vector<AbilityData::ItemID>{AbilityData::ItemID::VAMPIRE});
}

class PurchaseDataTest : public GameFixture {};

TEST_F(PurchaseDataTest, ABundleNamingWhatNoTableHoldsIsRefusedNamingItsFile) {
    // Written before the test first asks for the database. Skins and abilities are left empty, so
    // superPower is the one name this bundle needs to find in the three tables.
    Write("purchases/hero1_bundle.json", R"({
      "type": "BundlePurchaseObject", "purchaseName": "PURCHASE_HERO1_BUNDLE", "key": "HERO1_BUNDLE",
      "id": "com.sidestrike.hero1", "productType": "NonConsumable", "price": "$4.99", "groupPurchases": [],
      "coins": {"description": "10K", "value": 10000}, "tokens": {"description": "30", "value": 30},
      "skins": [], "abilities": [], "superPower": "VIP_TORNADO",
      "bundleShopTemplatePfb": "@templates/ui/purchases/bundle_shop_card"})");
    auto& db = *Orvik::Data::DB::Instance();
    auto* superpowers = db.superpowers();
    // A table without that superpower's record.
    std::vector<Orvik::Data::SuperpowerData> kept;
    for (const auto& record : superpowers->Items())
        if (record.itemId != Orvik::Data::SuperpowerData::ItemID::VIP_TORNADO) kept.push_back(record);
    // After the swap, kept holds the full list, and the same swap repeated below puts it back. The
    // table object itself stays in place, so the superpowers pointer remains valid throughout.
    std::swap(superpowers->Items(), kept);
    try {
        db.purchases()->CheckContents(db.skins(), db.abilities(), superpowers);
        // ADD_FAILURE lets the test run on to the swap that restores the table; FAIL would return
        // from here and leave the record out.
        ADD_FAILURE() << "the bundle was accepted";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("purchases/hero1_bundle.json: superPower VIP_TORNADO"),
                  std::string::npos)
            << e.what();
    }
    std::swap(superpowers->Items(), kept);
    // The same bundle passes with the record back, which shows the missing superpower alone caused
    // the refusal.
    EXPECT_NO_THROW(db.purchases()->CheckContents(db.skins(), db.abilities(), db.superpowers()));
}

TEST_F(PurchaseDataTest, AShopBundleWithoutItsRecordOrCardTemplateIsRefusedNamingTheFile) {
    auto& db = *Orvik::Data::DB::Instance();
    Orvik::Data::TablePurchases& table = *db.purchases();
    // Turns the outcome into text, the exception's message or "accepted", so that each step can
    // search it. Every call runs the whole check again, and the calls streamed into the assertions
    // are evaluated only on failure, so the data must stay broken until its assertion is done.
    const auto refusal = [&]() -> std::string {
        try {
            table.CheckContents(db.skins(), db.abilities(), db.superpowers());
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "accepted";
    };
    Orvik::Purchasing::PurchaseObject& hero2 = *table.GetPurchaseObject(PurchaseKey::HERO2_BUNDLE);
    // Holds the template while the field is null, so the original can be assigned back.
    const engine::Ref<engine::GameObject> shopCard = hero2.bundleShopTemplatePfb;
    hero2.bundleShopTemplatePfb = nullptr;
    EXPECT_NE(refusal().find("purchases/hero2_bundle.json: bundleShopTemplatePfb: HERO2_BUNDLE"),
              std::string::npos)
        << refusal();
    hero2.bundleShopTemplatePfb = shopCard;

    // The starter pack is tested through its offer card, a different field from the shop card that
    // HERO2_BUNDLE needs.
    Orvik::Purchasing::PurchaseObject& pack = *table.GetPurchaseObject(PurchaseKey::STARTER_PACK);
    const engine::Ref<engine::GameObject> offerCard = pack.bundleOfferTemplatePfb;
    pack.bundleOfferTemplatePfb = nullptr;
    EXPECT_NE(refusal().find("purchases/starter_pack.json: bundleOfferTemplatePfb"), std::string::npos)
        << refusal();
    pack.bundleOfferTemplatePfb = offerCard;

    // The key is listed as active first and its record removed after, leaving an entry that points
    // to nothing. The expected message names the tables file, since there is no purchase file to
    // blame.
    table.ActiveBundles.push_back(PurchaseKey::WEEKEND_OFFER_BUNDLE1);
    auto& items = table.Items();
    // A copy, while items refers to the table's own list; the erase below changes only the latter.
    std::vector<Orvik::Data::SerializedProduct> all = items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Orvik::Data::SerializedProduct& p) {
                                   return p.Key() == PurchaseKey::WEEKEND_OFFER_BUNDLE1;
                               }),
                items.end());
    EXPECT_NE(
        refusal().find("tables/purchases.json: ActiveBundles WEEKEND_OFFER_BUNDLE1: the purchases table has "
                       "no such record"),
        std::string::npos)
        << refusal();
    items = all;
    table.ActiveBundles.pop_back();
    // Confirms that all three breakages were undone and that none of them left the table in a
    // refused state.
    EXPECT_EQ(refusal(), "accepted");
}

}  // namespace
}  // namespace store_test
