/*
 * Starts the inventory on saves preset at versions 0 to 4 and checks what the migration steps
 * write, log or refuse. A test plants raw texts with Preset, which bypasses the write record, then
 * brings the save up through Start and CompleteSettings. The results are read back as stored texts
 * and as the ordered list of written keys, so a needless write shows up as well as a wrong value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "game/save/boot_strapper.h"
#include "game/save/inventory.h"
#include "game/save/last_chance_write.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using Strings = std::vector<std::string>;

class MigrationTest : public SaveFixture {
protected:
    // The log lines of the version steps, in order.
    Strings StepLines() {
        Strings lines;
        // rfind with position 0 can match only at the very start, so this is a prefix test: a line
        // that merely mentions one of the phrases further on is left out.
        for (const auto& line : engine::Log::Lines())
            if (line.text.rfind("Migration: upgrading", 0) == 0 ||
                line.text.rfind("STARTING VERSION", 0) == 0 || line.text.rfind("SAVE VERSION IS", 0) == 0)
                lines.push_back(line.text);
        return lines;
    }
};

TEST_F(MigrationTest, EachStoredVersionRunsTheStepsFromItUpToTheCurrentOne) {
    struct Case {
        std::string stored;  // empty: no key
        Strings lines;
    };
    // A save without a version key counts as current, so a new game logs 3->3 and runs no step. An
    // old one runs each step in turn: 0 goes through 1 and 2 rather than jumping to 3.
    const Case cases[] = {
        {"", {"STARTING VERSION MIGRATION: 3->3", "SAVE VERSION IS NOW CURRENT: 3"}},
        {"3", {"STARTING VERSION MIGRATION: 3->3", "SAVE VERSION IS NOW CURRENT: 3"}},
        {"2",
         {"STARTING VERSION MIGRATION: 2->3", "Migration: upgrading 2->3", "SAVE VERSION IS NOW CURRENT: 3"}},
        {"0",
         {"STARTING VERSION MIGRATION: 0->3", "Migration: upgrading 0->1", "Migration: upgrading 1->2",
          "Migration: upgrading 2->3", "SAVE VERSION IS NOW CURRENT: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // This replaces the value map and clears the log, so it has to come before Preset; a text
        // planted earlier would be lost with the old map.
        Restart(false);
        if (!c.stored.empty()) Preset("SAVE_VERSION", R"({"m_Value":)" + c.stored + "}");
        StartAndSetUp();
        EXPECT_EQ(StepLines(), c.lines);
        EXPECT_EQ(Stored("SAVE_VERSION"), R"({"m_Value":3})");
        // Stored once as found, then once per step done.
        const int from = c.stored.empty() ? 3 : std::stoi(c.stored);
        // From version 0 this is 1 + 3 = 4 writes; with version 3 or no key it is 1.
        EXPECT_EQ(std::count(Written().begin(), Written().end(), "SAVE_VERSION"), 1 + (3 - from));
        EXPECT_TRUE(engine::Log::Contains("Migration successful!"));
    }
}

TEST_F(MigrationTest, FromVersion0TheAttackDroneIsDroppedEverywhere) {
    Preset("SAVE_VERSION", R"({"m_Value":0})");
    // Id 25 appears twice to show that each copy goes, and id 2 stands between them to show that
    // other abilities stay.
    Preset("ABILITIES", R"({"m_Value":[25,2,25]})");
    Preset("ABILITIES_STASH", R"({"m_Value":[25]})");
    Preset("SELECTED_ABILITY", R"({"m_Value":25})");
    Preset("USED_ABILITES",
           R"({"m_Value":[{"id":25,"used":false},{"id":2,"used":false},{"id":25,"used":false}]})");
    StartAndSetUp();
    EXPECT_EQ(Stored("ABILITIES"), R"({"m_Value":[2]})");
    EXPECT_EQ(Stored("ABILITIES_STASH"), R"({"m_Value":[]})");
    EXPECT_EQ(Stored("SELECTED_ABILITY"), R"({"m_Value":777})");
    // The last entry of the drone is marked as looked at.
    EXPECT_EQ(Stored("USED_ABILITES"),
              R"({"m_Value":[{"id":25,"used":false},{"id":2,"used":false},{"id":25,"used":true}]})");
}

TEST_F(MigrationTest, FromVersion1TheOwnedNoAdsProductJoinsThePurchases) {
    struct Case {
        std::string noAds, keys, expected;
        bool written;
    };
    // Key 0 is appended only if NoAds is set and the list lacks it. The second case already holds
    // it, so the list gets no duplicate and is not written again.
    const Case cases[] = {
        {"true", "[5]", "[5,0]", true},
        {"true", "[0]", "[0]", false},
        {"false", "[]", "[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noAds + " " + c.keys);
        Restart(false);
        Preset("SAVE_VERSION", R"({"m_Value":1})");
        Preset("NoAds", R"({"m_Value":)" + c.noAds + "}");
        Preset("purchaseKeys", R"({"m_Value":)" + c.keys + "}");
        Inventory& inventory = StartAndSetUp();
        EXPECT_EQ(inventory.purchaseKeys.StoredText(), R"({"m_Value":)" + c.expected + "}");
        EXPECT_EQ(std::count(Written().begin(), Written().end(), "purchaseKeys"), c.written ? 1 : 0);
    }
}

TEST_F(MigrationTest, FromVersion2TheStarterPackMovesToItsNewTimeBase) {
    // The tables become files during Restart, so the pack has to be in the map before that call.
    tables["tables/purchases"] =
        R"({"type": "TablePurchases", "items": [{"purchase": "@purchases/starter"}]})";
    tables["purchases/starter"] = R"({"type": "StarterPackPurchaseObject", "key": 1, "lifeTime": 4320.9})";
    Restart(false);
    Preset("SAVE_VERSION", R"({"m_Value":2})");
    Preset("starterPackStartedTime", R"({"m_Value":1600000000})");
    Preset("starterPackLastChanceTime", R"({"m_Value":1600000500})");
    StartAndSetUp();
    // 4320 whole minutes of the window, less the 30 days the old builds counted.
    EXPECT_EQ(Stored("starterPackStartedTime"), R"({"m_Value":1597667200})");
    EXPECT_EQ(Stored("starterPackLastChanceTime"), R"({"m_Value":0})");

    // Neither is touched when not running.
    Restart(false);
    Preset("SAVE_VERSION", R"({"m_Value":2})");
    StartAndSetUp();
    EXPECT_EQ(std::count(Written().begin(), Written().end(), "starterPackStartedTime"), 0);
    EXPECT_EQ(std::count(Written().begin(), Written().end(), "starterPackLastChanceTime"), 0);
}

TEST_F(MigrationTest, ASaveFromANewerVersionIsRefusedAndNothingIsWritten) {
    Preset("SAVE_VERSION", R"({"m_Value":4})");
    Preset("COINS", R"({"m_Value":150})");
    Inventory& inventory = Start();
    EXPECT_TRUE(inventory.StartupRefused());
    EXPECT_EQ(inventory.StartupError(), "Cannot migrate 4->3");
    EXPECT_TRUE(engine::Log::Contains("Cannot migrate 4->3", engine::LogLevel::Error));
    // The values still read, for whatever shows the message.
    EXPECT_EQ(inventory.Coins.Value(), 150);

    // Neither the second step nor the boot's energy replay nor the login stamp writes.
    MakeObject("boot")->AddComponent<meta::BootStrapper>();
    MakeObject("login")->AddComponent<LastChanceWrite>();
    // Lets the second set-up step and the two added components have their turn, so the empty write
    // list below means they held back, not that they were never reached.
    CompleteSettings();
    Step(5);
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(engine::Log::Contains("Migration successful!"));

    // A direct call throws the same message that the start kept in StartupError; FAIL catches a
    // call that returns quietly.
    try {
        inventory.Migrate();
        FAIL() << "a newer save must not migrate";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot migrate 4->3");
    }
    EXPECT_TRUE(Written().empty());
    // The 4 has to stay: stored as 3, this save would pass for a current one at the next start.
    EXPECT_EQ(Stored("SAVE_VERSION"), R"({"m_Value":4})");
}

}  // namespace
