/*
 * Feeds hand-written JSON into the save, starts the inventory over it and compares the text stored
 * afterwards. The table tests go through SkinsTable first, then Preset, then StartAndSetUp,
 * because the statuses are matched with the table during the start. The later tests work on a
 * started inventory and check which values it writes, what it throws for a skin with no status or
 * two, and which state a restart drops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using SkinID = Inventory::SkinID;
using Strings = std::vector<std::string>;

// A stored status: id, then the flags found, unlocked, seen, selected as "fuss" letters, then views.
std::string Status(int id, const std::string& flags, int views = 0) {
    // Reads positions 0 to 3, so the flags string needs at least four characters. "1100" gives
    // found and unlocked true, seen and selected false.
    auto flag = [&](size_t i) { return flags[i] == '1' ? "true" : "false"; };
    return "{\"skinId\":" + std::to_string(id) + ",\"found\":" + flag(0) + ",\"unlocked\":" + flag(1) +
           ",\"seen\":" + flag(2) + ",\"selected\":" + flag(3) + ",\"adsWatched\":" + std::to_string(views) +
           "}";
}
// The tests compare stored text as a whole, so field order and the absence of spaces here have to
// match what the inventory writes. An empty list gives {"m_Value":[]}.
std::string List(const Strings& statuses) {
    std::string text = "{\"m_Value\":[";
    for (size_t i = 0; i < statuses.size(); ++i) text += (i ? "," : "") + statuses[i];
    return text + "]}";
}

class SkinsTest : public SaveFixture {
protected:
    // Takes the items as the text of a JSON array. The table has to be in place before the
    // restart, and the stored values are preset after it.
    void SkinsTable(const std::string& items) {
        tables["tables/skins"] = R"({"type": "TableSkins", "items": )" + items + "}";
        Restart(false);
    }
};

TEST_F(SkinsTest, TheStatusesFollowTheSkinsTableByIdAtEveryStart) {
    struct Case {
        const char* what;
        std::string table;
        Strings stored;
        // The skin id in the separate selection value. It may disagree with the selected flags in
        // the stored list, and several cases rely on that.
        int worn;
        Strings expected;
        int expectedWorn;
    };
    const std::string table3 = R"([{"itemId": 0}, {"itemId": 20}, {"itemId": 50}])";
    const Case cases[] = {
        {"the table grew",
         table3,
         {Status(0, "1111"), Status(20, "0000")},
         0,
         {Status(0, "1111"), Status(20, "0000"), Status(50, "0000")},
         0},
        {"the worn skin left the table",
         R"([{"itemId": 0}, {"itemId": 20}])",
         {Status(0, "1110"), Status(20, "1000"), Status(50, "1111")},
         50,
         {Status(0, "1111"), Status(20, "1000")},
         0},
        // Equal counts: a renamed id must still be dropped and the new one added.
        {"an id was renamed",
         R"([{"itemId": 0}, {"itemId": 20}, {"itemId": 60}])",
         {Status(0, "1111"), Status(20, "1100"), Status(50, "1100")},
         0,
         {Status(0, "1111"), Status(20, "1100"), Status(60, "0000")},
         0},
        {"nothing changed",
         table3,
         {Status(50, "1000"), Status(0, "1111"), Status(20, "0000")},
         0,
         {Status(50, "1000"), Status(0, "1111"), Status(20, "0000")},
         0},
        // Nothing left to wear: the standard skin is the player's and is worn.
        {"an empty list", table3, {}, 0, {Status(0, "1111"), Status(20, "0000"), Status(50, "0000")}, 0},
        {"only unknown ids",
         table3,
         {Status(7, "1111"), Status(8, "1100")},
         7,
         {Status(0, "1111"), Status(20, "0000"), Status(50, "0000")},
         0},
        {"the worn skin is locked",
         table3,
         {Status(7, "1111")},
         20,
         {Status(0, "1111"), Status(20, "0000"), Status(50, "0000")},
         0},
        {"the worn skin is owned but not marked",
         table3,
         {Status(0, "1100"), Status(20, "1100"), Status(50, "0000")},
         20,
         {Status(0, "1100"), Status(20, "1101"), Status(50, "0000")},
         20},
        {"a status repeats",
         table3,
         {Status(0, "1111"), Status(20, "1000"), Status(20, "1100"), Status(50, "0000")},
         0,
         {Status(0, "1111"), Status(20, "1000"), Status(50, "0000")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinsTable(c.table);
        Preset("SKINS_STATUS", List(c.stored));
        Preset("SELECTED_SKINS", "{\"m_Value\":" + std::to_string(c.worn) + "}");
        Inventory& inventory = StartAndSetUp();
        // Order counts as well: statuses that stay keep their stored places, so "nothing changed"
        // still begins with id 50, and added ones go to the end.
        EXPECT_EQ(Stored("SKINS_STATUS"), List(c.expected));
        EXPECT_EQ(static_cast<int>(inventory.selectedSkin.Value()), c.expectedWorn);
        // Expected for an unchanged list too, so the message does not tell that something was
        // altered.
        EXPECT_TRUE(engine::Log::Contains("Migration successful!"));
    }
}

TEST_F(SkinsTest, VideoViewsAreSettledAgainstEachSkinsRequirement) {
    SkinsTable(
        R"([{"itemId": 0}, {"itemId": 20, "adsToUnlock": 3}, {"itemId": 50}, {"itemId": 80, "adsToUnlock": 3}])");
    // Skin 20 needs 3 views and has 5, so it comes back to 3 - 1 = 2. Skin 50 needs none and has
    // 1, so it turns from "1010" into "1100" and keeps its count.
    Preset("SKINS_STATUS",
           List({Status(0, "1111"), Status(20, "1000", 5), Status(50, "1010", 1), Status(80, "1110", 5)}));
    StartAndSetUp();
    // Locked with more views than needed: one short. No videos needed but views: unlocked, unseen.
    // Already unlocked: left alone.
    EXPECT_EQ(Stored("SKINS_STATUS"),
              List({Status(0, "1111"), Status(20, "1000", 2), Status(50, "1100", 1), Status(80, "1110", 5)}));
}

TEST_F(SkinsTest, SelectingMovesTheFlagAndWritesBothValues) {
    Inventory& inventory = StartAndSetUp();
    // Drops the writes made by the start, so that Written lists just those of the selection.
    Forget();
    // The standard skin is worn already after a fresh start; choosing it again still writes both
    // values, the statuses first.
    inventory.SetSelectedSkin(SkinID::STANDARD);
    EXPECT_EQ(Written(), (Strings{"SKINS_STATUS", "SELECTED_SKINS"}));
    EXPECT_TRUE(inventory.GetSkinStatus(SkinID::STANDARD)->selected);

    inventory.SetSelectedSkin(SkinID::BLACK);
    EXPECT_FALSE(inventory.GetSkinStatus(SkinID::STANDARD)->selected);
    EXPECT_TRUE(inventory.GetSkinStatus(SkinID::BLACK)->selected);
    EXPECT_EQ(Stored("SELECTED_SKINS"), R"({"m_Value":20})");

    inventory.SetSkinUnlocked(SkinID::METALHEAD);
    EXPECT_TRUE(inventory.GetSkinStatus(SkinID::METALHEAD)->unlocked);
}

TEST_F(SkinsTest, ASkinWithoutAStatusIsReportedNotGuessed) {
    Inventory& inventory = StartAndSetUp();
    Forget();
    // The lookup answers null for a missing status, while both setters throw.
    EXPECT_EQ(inventory.GetSkinStatus(SkinID::NINJA), nullptr);
    EXPECT_THROW(inventory.SetSelectedSkin(SkinID::NINJA), engine::Exception);
    EXPECT_THROW(inventory.SetSkinUnlocked(SkinID::NINJA), engine::Exception);
    EXPECT_TRUE(Written().empty());
    // The old skin keeps its flag, so the failed selection must be noticed before the flag is
    // taken from it.
    EXPECT_TRUE(inventory.GetSkinStatus(SkinID::STANDARD)->selected);

    // A second status for the same id makes the lookup throw. At a start such a repeat is dropped
    // instead and the first one kept, as the case "a status repeats" shows.
    inventory.skinsStatus.Value().emplace_back(SkinID::BLACK);
    EXPECT_THROW(inventory.GetSkinStatus(SkinID::BLACK), engine::Exception);
}

TEST_F(SkinsTest, PreviewingIsForgottenByARestart) {
    Inventory& first = StartAndSetUp();
    EXPECT_TRUE(first.GetSkinStatus(SkinID::STANDARD)->previewing) << "the default status of a new save";
    // Both the default preview and this one are set when the list is saved, so the loop after the
    // restart would catch either coming back.
    first.GetSkinStatus(SkinID::BLACK)->previewing = true;
    first.skinsStatus.Save();
    Restart(true);
    Inventory& second = StartAndSetUp();
    for (const RuntimeSkinStatus& status : second.skinsStatus.Value()) EXPECT_FALSE(status.previewing);
}

}  // namespace
