/*
 * Checks the laboratory and booster records held inside Inventory, on tables made for the purpose.
 * Both records are searched by id, and the levels they hold are read against the per-level lists
 * of the tables. Saved levels outside an item's list are corrected in memory during set-up,
 * whereas a bad level or id passed to a lookup is refused. The tests change the records through
 * the reference that Value returns, so nothing is saved by those changes alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/exception.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using ItemID = Orvik::Data::LaboratoryItemData::ItemID;
using BoosterID = Orvik::Data::BoosterData::ItemID;

// Four items of three levels each, and boosters with values per level.
class LaboratoryTest : public SaveFixture {
protected:
    // Replaces both tables before the restart that loads them. Booster 30 is listed ahead of
    // booster 0, so a lookup that took the id for a position would fail.
    LaboratoryTest() {
        tables["tables/laboratory"] = Laboratory({0, 1, 2, 3});
        tables["tables/boosters"] = R"({"type": "TableBoosters", "items": [
            {"itemId": 30, "progression": [0, 10, 20, 40], "fakeProgression": [0, 1, 2, 3]},
            {"itemId": 0, "progression": [0, 1, 2, 3], "fakeProgression": [0, 1, 2, 3]}]})";
        Restart(false);
    }
    // The given order becomes the order of the items in the table. Three progression entries per
    // item allow the levels 0 to 2.
    static std::string Laboratory(std::initializer_list<int> order) {
        std::string items;
        for (int id : order)
            items += std::string(items.empty() ? "" : ",") + "{\"itemId\": " + std::to_string(id) +
                     ", \"progression\": [{}, {}, {}]}";
        return R"({"type": "TableLaboratory", "items": [)" + items + "]}";
    }
};

TEST_F(LaboratoryTest, ItemsAreCountedOnceWhateverTheirLevel) {
    Inventory& inventory = StartAndSetUp();
    Inventory::LaboratoryStatus& lab = inventory.laboratoryStatus.Value();
    EXPECT_EQ(lab.GetItemsCount(), 0);
    lab.GetItem(ItemID::BERSERK).Set_level(2);
    lab.GetItem(ItemID::WEAPONS).Set_level(1);
    // Two items lie above level 0, so the count is 2 although BERSERK stands at level 2; the sum
    // adds the levels, 2 + 1 = 3.
    EXPECT_EQ(lab.GetItemsCount(), 2);
    EXPECT_EQ(lab.GetSumItemLevel(), 3);
    EXPECT_EQ(lab.GetItem(ItemID::WEAPONS)._level(), 1);
    EXPECT_THROW(lab.GetItem(ItemID::NONE), engine::Exception);
}

TEST_F(LaboratoryTest, ATableOutOfIdOrderIsReportedAndItemsAreStillFoundById) {
    // Puts id 2 at position 1 and id 1 at position 2. Indexing by id would then return TOSSABLES
    // for BERSERK, so the lookup has to compare ids. The wrong order is logged as an error, but
    // set-up carries on.
    tables["tables/laboratory"] = Laboratory({0, 2, 1, 3});
    Restart(false);
    Inventory& inventory = StartAndSetUp();
    EXPECT_TRUE(engine::Log::Contains("lists TOSSABLES at position 1", engine::LogLevel::Error));
    Inventory::LaboratoryStatus& lab = inventory.laboratoryStatus.Value();
    EXPECT_EQ(lab.GetItem(ItemID::BERSERK)._itemId, ItemID::BERSERK);
    EXPECT_EQ(lab.GetItem(ItemID::TOSSABLES)._itemId, ItemID::TOSSABLES);
}

TEST_F(LaboratoryTest, ASavedLevelBeyondTheItemsLevelsIsClampedInMemory) {
    // The levels 7, 2, -1 and 0 lie above, at the top of, below and at the bottom of the allowed 0
    // to 2, and become 2, 2, 0 and 0.
    const std::string stored =
        R"({"m_Value":{"_itemStatuses":[{"_itemId":0,"level":7,"_tokensInvested":0},{"_itemId":1,"level":2,"_tokensInvested":4},)"
        R"({"_itemId":2,"level":-1,"_tokensInvested":0},{"_itemId":3,"level":0,"_tokensInvested":0}],"_openedLocks":[true,false]}})";
    Preset("LABORATORY_STATUS", stored);
    Inventory& inventory = StartAndSetUp();
    Inventory::LaboratoryStatus& lab = inventory.laboratoryStatus.Value();
    EXPECT_EQ(lab.GetItem(ItemID::HEARTS).level, 2);
    EXPECT_EQ(lab.GetItem(ItemID::BERSERK).level, 2);
    EXPECT_EQ(lab.GetItem(ItemID::TOSSABLES).level, 0);
    EXPECT_TRUE(engine::Log::Contains(
        "saved level 7 of hero-base item HEARTS is outside its levels 0 to 2; using 2"));
    EXPECT_TRUE(engine::Log::Contains("saved level -1 of hero-base item TOSSABLES"));
    EXPECT_EQ(Stored("LABORATORY_STATUS"), stored) << "the player's text stays until the laboratory is saved";
}

TEST_F(LaboratoryTest, ABoosterValueIsReadAtTheGivenOrTheSavedLevel) {
    Inventory& inventory = StartAndSetUp();
    Inventory::BoostersStatus& boosters = inventory.boosterStatus.Value();
    // SHIELD has the values 0, 10, 20, 40. A given level 2 reads 20 whatever is saved; without one
    // the saved level 1 reads 10.
    boosters.GetItem(BoosterID::SHIELD)->level = 1;
    EXPECT_EQ(boosters.GetValue(BoosterID::SHIELD, 2), 20);
    EXPECT_EQ(boosters.GetValue(BoosterID::SHIELD), 10);
    // An id without a row gives a null pointer here, so callers must check it, whereas GetValue
    // and the laboratory's GetItem throw.
    EXPECT_EQ(boosters.GetItem(BoosterID::REWARD), nullptr);
    // Four values allow the levels 0 to 3. A level passed in is not clamped as a saved one is, so
    // 4 throws.
    EXPECT_THROW(boosters.GetValue(BoosterID::SHIELD, 4), engine::Exception);
    EXPECT_THROW(boosters.GetValue(BoosterID::REWARD), engine::Exception);
}

}  // namespace
