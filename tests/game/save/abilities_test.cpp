/*
 * Checks how the save keeps track of which abilities and superpowers are owned, used and flagged
 * for notice, comparing the answers of Inventory with the JSON text left in the store. A test
 * obtains its Inventory from the fixture: Start stops before the usage lists exist, StartAndSetUp
 * goes on until they are built. Forget clears the record of saved keys, so a following Written
 * names just what the test itself caused. Order matters for the usage rows: a query may create a
 * row, and marking an ability as used needs that row to be there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using AbilityID = Inventory::AbilityID;
using SuperpowerID = Inventory::SuperpowerID;
using Strings = std::vector<std::string>;

class AbilitiesTest : public SaveFixture {};

TEST_F(AbilitiesTest, OwnedAbilitiesAreKeptOnceInTheOrderObtained) {
    Inventory& inventory = StartAndSetUp();
    Forget();
    inventory.AbilityAdd(AbilityID::VAMPIRE);
    inventory.AbilityAdd(AbilityID::SHIELD);
    // A duplicate changes nothing and is not saved, hence two writes for three calls. The list
    // stays in order of arrival, 3 before 2, and is not sorted by id.
    inventory.AbilityAdd(AbilityID::VAMPIRE);
    EXPECT_EQ(Written(), (Strings{"ABILITIES", "ABILITIES"}));
    EXPECT_EQ(Stored("ABILITIES"), R"({"m_Value":[3,2]})");
    EXPECT_TRUE(inventory.AbilityUnlocked(AbilityID::SHIELD));
    EXPECT_FALSE(inventory.AbilityUnlocked(AbilityID::DOT_FIRE));
}

TEST_F(AbilitiesTest, AskingAboutAnAbilityNewToTheTableAddsItsUsageEntryOnce) {
    Inventory& inventory = StartAndSetUp();
    Forget();
    // This query has a side effect: it appends a row with used false for an id that has none, and
    // saves the list. The second query finds that row and writes nothing.
    EXPECT_FALSE(inventory.AbilityUsed(AbilityID::LAVA_LASH));
    EXPECT_EQ(Written(), (Strings{"USED_ABILITES"}));
    EXPECT_FALSE(inventory.AbilityUsed(AbilityID::LAVA_LASH));
    EXPECT_EQ(Written().size(), 1u) << "the entry is made once";

    inventory.AbilitySetUsed(AbilityID::LAVA_LASH);
    inventory.AbilitySetUsed(AbilityID::LAVA_LASH);
    EXPECT_TRUE(inventory.AbilityUsed(AbilityID::LAVA_LASH));
    EXPECT_EQ(Written().size(), 2u) << "setting a used entry again writes nothing";
    // Id 38 stands last because its row was appended behind the three that set-up made from the
    // table.
    EXPECT_EQ(
        Stored("USED_ABILITES"),
        R"({"m_Value":[{"id":2,"used":false},{"id":25,"used":false},{"id":3,"used":false},{"id":38,"used":true}]})");
    // WARLORD was never asked about and has no row. Marking does not create one as asking does, so
    // it throws.
    EXPECT_THROW(inventory.AbilitySetUsed(AbilityID::WARLORD), engine::Exception);
}

TEST_F(AbilitiesTest, BeforeTheUsageListsExistQueriesWarnAndCreateNothing) {
    Inventory& inventory = Start();
    Forget();
    EXPECT_FALSE(inventory.AbilityUsed(AbilityID::SHIELD));
    EXPECT_FALSE(inventory.SuperpowerUsed(SuperpowerID::DEBRIS));
    EXPECT_EQ(engine::Log::Count("too early to query inventory now"), 2);
    EXPECT_TRUE(Written().empty());
    // The list is an optional without a value until the second set-up step, which keeps "not built
    // yet" apart from "built but empty".
    EXPECT_FALSE(inventory.usedAbilities.Value().has_value());
}

TEST_F(AbilitiesTest, AnOwnedItemNotYetLookedAtRaisesTheBadge) {
    Inventory& inventory = StartAndSetUp();
    EXPECT_FALSE(inventory.AbilitiesHasUnused());
    inventory.AbilityAdd(AbilityID::VAMPIRE);
    EXPECT_TRUE(inventory.AbilitiesHasUnused());
    inventory.AbilitySetUsed(AbilityID::VAMPIRE);
    EXPECT_FALSE(inventory.AbilitiesHasUnused());
    // The one owned ability is used, yet the rows of ids 2 and 25 still say unused, so owning and
    // using a single ability is not enough here.
    EXPECT_FALSE(inventory.AllAbilitiesUsed());

    inventory.SuperpowerAdd(SuperpowerID::GAUNTLET);
    EXPECT_TRUE(inventory.SuperpowersHasUnused());
    inventory.SuperpowerSetused(SuperpowerID::GAUNTLET);
    EXPECT_FALSE(inventory.SuperpowersHasUnused());

    // TORNADO is not owned in this test, so the answer comes from the notify list and not from
    // ownership.
    inventory.notifySuperpower.SetValue({SuperpowerID::TORNADO});
    EXPECT_TRUE(inventory.SuperpowerNotify(SuperpowerID::TORNADO));
    EXPECT_FALSE(inventory.AbilityNotify(AbilityID::VAMPIRE));
}

TEST_F(AbilitiesTest, EverySuperpowerIsGotWhenEachOneNotSoldForMoneyIsOwned) {
    std::string items;
    for (int id : {1, 2, 3, 4, 5, 8, 10, 24}) items += "{\"itemId\": " + std::to_string(id) + "}, ";
    items += R"({"itemId": 400, "inappPurchase": true}, {"itemId": 401, "inappPurchase": true},
                {"itemId": 402, "inappPurchase": true})";
    tables["tables/superpowers"] =
        R"({"type": "TableSuperpowers", "superpowerProgressions": [{"level": 3}], "items": [)" + items + "]}";
    // The changed table takes effect with a restart, so this has to come between editing the table
    // and starting the save.
    Restart(false);
    Inventory& inventory = StartAndSetUp();
    for (SuperpowerID id :
         {SuperpowerID::DEBRIS, SuperpowerID::GAUNTLET, SuperpowerID::LASER_EYES, SuperpowerID::DEEP_FREEZE,
          SuperpowerID::TORNADO, SuperpowerID::TSUNAMI, SuperpowerID::SPACE_DUNK,
          SuperpowerID::VIP_HAND_OF_GOD, SuperpowerID::VIP_DEEP_FREEZE, SuperpowerID::VIP_TORNADO})
        inventory.SuperpowerAdd(id);
    // Seven ordinary powers and three bought ones make ten, more than the eight the set needs. A
    // plain count of owned powers would already pass here; BLINK is the one still missing.
    EXPECT_FALSE(inventory.AllSuperpowersGet()) << "bought ones never complete the set";
    inventory.SuperpowerAdd(SuperpowerID::BLINK);
    EXPECT_TRUE(inventory.AllSuperpowersGet());
}

}  // namespace
