/*
 * Checks how Inventory builds itself from the store and the tables: what it writes, which defaults
 * it takes, how it treats bad saved values, and from when it survives a scene load. Set-up has two
 * steps, the first during Start, the second once the analytics settings are complete, and the
 * second runs a single time. Tests on stored data preset it before starting the save, then compare
 * memory with the stored text separately, because a value corrected in memory is often not written
 * back. The last test repeats the set-up on the game's own tables instead of the small ones of the
 * fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_types.h"
#include "game/data/data_types.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using Strings = std::vector<std::string>;

class InventorySetupTest : public SaveFixture {};

TEST_F(InventorySetupTest, AFreshStoreIsWrittenOnlyWhereSetUpMustFillIt) {
    Inventory& inventory = Start();
    // The first step saves just these three lists. Everything else stays a default in memory,
    // without a key in the store. The comparison includes the order of the writes.
    EXPECT_EQ(Written(), (Strings{"TALENTS", "locationAnnouncers", "TALENTS_COOLDOWNS"}));
    EXPECT_EQ(Stored("TALENTS"),
              R"({"m_Value":[{"talent":0,"level":0},{"talent":1,"level":0},{"talent":2,"level":0}]})");
    // Every location but the bonus one.
    EXPECT_EQ(Stored("locationAnnouncers"),
              R"({"m_Value":[{"id":0,"shown":false},{"id":1,"shown":false},{"id":2,"shown":false},)"
              R"({"id":3,"shown":false},{"id":4,"shown":false}]})");
    EXPECT_EQ(
        Stored("TALENTS_COOLDOWNS"),
        R"({"m_Value":[{"talent":0,"timestamp":0},{"talent":1,"timestamp":0},{"talent":2,"timestamp":0}]})");

    // The second step waits for the analytics settings.
    Forget();
    // Five frames go by without a write, which shows that the second step waits for the settings
    // and not for a number of frames.
    Step(5);
    EXPECT_TRUE(Written().empty());
    CompleteSettings();
    // SAVE_VERSION comes after the lists, so the new version is recorded once their data is in the
    // store.
    EXPECT_EQ(Written(), (Strings{"SuperpowersDeltas", "USED_ABILITES", "USED_SUPERPOWERS", "ABILITIES_DATA",
                                  "SKINS_STATUS", "SAVE_VERSION", "startTimestamp"}));
    EXPECT_EQ(Stored("SuperpowersDeltas"), R"({"m_Value":[3,5,7]})");
    // The rows follow the order of the table, 2, 25, 3, and are not sorted by id.
    EXPECT_EQ(Stored("USED_ABILITES"),
              R"({"m_Value":[{"id":2,"used":false},{"id":25,"used":false},{"id":3,"used":false}]})");
    EXPECT_EQ(Stored("USED_SUPERPOWERS"), R"({"m_Value":[{"id":1,"used":false},{"id":2,"used":false}]})");
    EXPECT_EQ(
        Stored("ABILITIES_DATA"),
        R"({"m_Value":[{"itemID":2,"watchedADS":0},{"itemID":25,"watchedADS":0},{"itemID":3,"watchedADS":0}]})");
    // previewing, run-only, is not stored.
    EXPECT_EQ(
        Stored("SKINS_STATUS"),
        R"({"m_Value":[{"skinId":0,"found":true,"unlocked":true,"seen":true,"selected":true,"adsWatched":0},)"
        R"({"skinId":20,"found":false,"unlocked":false,"seen":false,"selected":false,"adsWatched":0},)"
        R"({"skinId":50,"found":false,"unlocked":false,"seen":false,"selected":false,"adsWatched":0}]})");
    EXPECT_EQ(Stored("SAVE_VERSION"), R"({"m_Value":3})");
    EXPECT_EQ(Stored("startTimestamp"), R"({"m_Value":1609761600})");
    // Has to be read from memory, since the stored row does not carry the field. The skin
    // previewed at first is the selected one, skin 0.
    EXPECT_TRUE(inventory.skinsStatus.Value()[0].previewing);
    EXPECT_TRUE(engine::Log::Contains("Migration successful!"));

    Forget();
    Step(10);
    EXPECT_TRUE(Written().empty()) << "the second step runs once";
}

TEST_F(InventorySetupTest, AbilitiesAnOlderSaveLacksJoinItsAbilityDataBehindTheRowsItKeeps) {
    // Written by a build whose table had two of the three abilities; one row with videos watched.
    Preset("ABILITIES_DATA", R"({"m_Value":[{"itemID":3,"watchedADS":2},{"itemID":2,"watchedADS":0}]})");
    StartAndSetUp();
    // Rows already saved keep their place and their count of 2 videos; only the missing id 25 is
    // appended, starting at 0. The order may therefore differ from the table's, and code must find
    // a row by its id, not by its table position.
    EXPECT_EQ(
        Stored("ABILITIES_DATA"),
        R"({"m_Value":[{"itemID":3,"watchedADS":2},{"itemID":2,"watchedADS":0},{"itemID":25,"watchedADS":0}]})");

    // A save that already has every row is not written again.
    Restart(true);
    // The restart above kept the store, so this run begins with all three rows. Forgetting here
    // takes the earlier write of ABILITIES_DATA out of the record, where it would fail the loop
    // below.
    Forget();
    StartAndSetUp();
    // Other keys may be written during this start; just this one must not be.
    for (const auto& key : Written()) EXPECT_NE(key, "ABILITIES_DATA");
}

TEST_F(InventorySetupTest, DefaultsOfTheUnwrittenValuesAndTheirStoredForms) {
    Inventory& inventory = StartAndSetUp();
    EXPECT_EQ(inventory.Energy.Value(), 20);
    EXPECT_EQ(inventory.selectedAbility.Value(), Inventory::AbilityID::NONE);
    EXPECT_EQ(inventory.openedEnemies.Value(), (std::vector{Orvik::Data::EnemiesData::ItemID::Fighter}));
    EXPECT_EQ(inventory.ABGroupSprint20.Value(), -1);
    EXPECT_EQ(inventory.levelStartInterstitial.Value(), 7) << "the shared tuning value at set-up";

    // The default records follow the tables, and are written as these texts once changed.
    EXPECT_EQ(inventory.completion.StoredText(),
              R"({"m_Value":{"level":0,"wave":0,"superPunchFill":0,"lastUnlockedLocation":0}})");
    // Opened locks: one per key of the laboratory door, filled in memory by set-up.
    EXPECT_EQ(
        inventory.laboratoryStatus.StoredText(),
        R"({"m_Value":{"_itemStatuses":[{"_itemId":0,"level":0,"_tokensInvested":0},)"
        R"({"_itemId":1,"level":0,"_tokensInvested":0},{"_itemId":2,"level":0,"_tokensInvested":0},)"
        R"({"_itemId":3,"level":0,"_tokensInvested":0}],"receivedDropOnLvls":[],"_openedLocks":[false,false],)"
        R"("_laboratoryVisited":false,"_laboratoryOpened":false,"_keysReceived":false}})");
    // Ascending ids, NONE left out.
    EXPECT_EQ(inventory.boosterStatus.StoredText(),
              R"({"m_Value":{"boosters":[{"level":0,"boosterId":0},{"level":0,"boosterId":10},)"
              R"({"level":0,"boosterId":30}],"lastBoosterAbility":777,"receivedCoinsOnLvls":[]}})");
    // currentLevelReceivedEnemies, run-only, is not stored.
    EXPECT_EQ(
        inventory.analytics.StoredText(),
        R"({"m_Value":{"lastLevelAnalyticsSent":-2,"lastLocationAnalyticsSent":0,"loseCount":0,)"
        R"("globalEarned":0,"receivedEnemies":0,"receivedLevelsWin":0,"receivedLevelsLose":0,"receivedAdWin":0,)"
        R"("receivedAdLose":0,"receivedBoosters":0,"receivedArcade":0,"spentSkins":0,"spentTalents":0,)"
        R"("spentAbilities":0,"allSpent":0}})");
    EXPECT_EQ(inventory.weekendOfferStatus.StoredText(),
              R"({"m_Value":{"weekNumberFreeRewardTaken":-1,"seenAtLeastOnce":false}})");
    // The first 61 characters end at the closing quote of the second field name. The check fixes
    // how the record begins and leaves its later fields open.
    EXPECT_EQ(inventory.ftueStages.StoredText().substr(0, 61),
              R"({"m_Value":{"superpowerButton":false,"superpowerScreenSelect")");
    // The state is stored as the number of its enum value, so renumbering the enum would change
    // the meaning of existing saves.
    EXPECT_EQ(inventory.ftueState.StoredText(), R"({"m_Value":0})");
}

TEST_F(InventorySetupTest, StoredListsThatMustNotBeEmptyAreRebuiltAndOthersKept) {
    // Only the empty talents list is rebuilt. The cooldowns and announcers below hold one row
    // each, fewer than set-up would create, and are left that way: a list counts as present as
    // soon as it has a row.
    Preset("TALENTS", R"({"m_Value":[]})");
    Preset("TALENTS_COOLDOWNS", R"({"m_Value":[{"talent":1,"timestamp":5}]})");
    Preset("locationAnnouncers", R"({"m_Value":[{"id":2,"shown":true}]})");
    Preset("LABORATORY_STATUS", R"({"m_Value":{"_itemStatuses":[],"_openedLocks":[]}})");
    Inventory& inventory = Start();
    EXPECT_EQ(Written(), (Strings{"TALENTS"}));
    EXPECT_EQ(inventory.talents.Value().size(), 3u);
    EXPECT_EQ(inventory.talentsCooldowns.Value().size(), 1u);
    EXPECT_EQ(inventory.locationAnnouncers.Value().size(), 1u);
    // The empty lock list is filled up to one entry per key of the door, two here, in memory
    // alone, which is why TALENTS is the single key written above.
    EXPECT_EQ(inventory.laboratoryStatus.Value()._openedLocks, (std::vector<bool>{false, false}));
    EXPECT_EQ(Stored("LABORATORY_STATUS"), R"({"m_Value":{"_itemStatuses":[],"_openedLocks":[]}})")
        << "the locks reach the store only with a later save";
}

TEST_F(InventorySetupTest, StoredValuesNoGameWritesArePutInRangeInMemoryEachWithALineNamingTheKey) {
    const std::string energy = R"({"m_Value":-5})";
    // One row too high, one for an unknown talent, one too low and one valid, so that a bad row is
    // seen not to disturb its neighbours.
    const std::string talents =
        R"({"m_Value":[{"talent":0,"level":2147483647},{"talent":7,"level":3},{"talent":1,"level":-2147483647},)"
        R"({"talent":2,"level":4}]})";
    Preset("ENERGY", energy);
    Preset("TALENTS", talents);
    Preset("SAVE_VERSION", R"({"m_Value":-4})");
    Inventory& inventory = StartAndSetUp();

    EXPECT_EQ(inventory.Energy.Value(), 0);
    EXPECT_TRUE(engine::Log::Contains("saved ENERGY is -5, below 0; 0 is used", engine::LogLevel::Warning));
    // Talent 7 is dropped whole, while a known talent with a bad level keeps its row. ASSERT stops
    // the test here, because the level checks make sense only with the three known rows.
    ASSERT_EQ(inventory.talents.Value().size(), 3u);
    EXPECT_EQ(inventory.TalentGetLevel(Inventory::TalentID::HEALTH), Inventory::kMaxTalentLevel);
    EXPECT_EQ(inventory.TalentGetLevel(Inventory::TalentID::DAMAGE), 0);
    EXPECT_EQ(inventory.TalentGetLevel(Inventory::TalentID::ATTACK_SPEED), 4);
    // The sum is taken over the clamped levels: 10000 + 0 + 4 = 10004. Adding to the raw
    // 2147483647 could leave the range of an int.
    EXPECT_EQ(inventory.TalentGetSumLevel(), Inventory::kMaxTalentLevel + 4);
    EXPECT_TRUE(engine::Log::Contains("saved TALENTS holds talent 7, which the game does not know",
                                      engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::Contains(
        "saved TALENTS gives HEALTH level 2147483647, outside 0 to 10000; 10000 is used",
        engine::LogLevel::Warning));
    EXPECT_TRUE(
        engine::Log::Contains("saved TALENTS gives DAMAGE level -2147483647", engine::LogLevel::Warning));
    // A negative version is taken as the current one, so no upgrade step may run on this save, as
    // the check for the missing log line confirms.
    EXPECT_TRUE(engine::Log::Contains("saved SAVE_VERSION is -4, which is no version; it is taken as 3",
                                      engine::LogLevel::Warning));
    EXPECT_FALSE(engine::Log::Contains("Migration: upgrading"));
    // The version is the exception among these values: set-up writes it anyway, so the corrected 3
    // replaces the stored -4.
    EXPECT_EQ(Stored("SAVE_VERSION"), R"({"m_Value":3})");
    // The player's texts stay until the values are next written.
    EXPECT_EQ(Stored("ENERGY"), energy);
    EXPECT_EQ(Stored("TALENTS"), talents);
}

// Values a hostile or broken save may hold: each is put in range in memory with one line naming
// its key, and the stored text stays until the value is next written.
TEST_F(InventorySetupTest, BalancesProgressStatesAndIdsOutOfRangeAreClampedOrDroppedWithALine) {
    struct Case {
        const char* key;
        const char* text;
        // Part of a log line is enough, so a row can leave out the end of a long message.
        const char* line;
        // A function per row, because the rows look at members of different types.
        std::function<void(Inventory&)> check;
    };
    using Power = Inventory::SuperpowerID;
    // The rows show three kinds of repair. Numbers move to the nearest bound, as 500 energy to 20
    // and a fill of 7.5 to 1. Ids that name nothing are removed from a list, or become NONE where
    // a single value is needed. Missing booster rows are added at level 0. The message for a list
    // gives the number of dropped ids, 1 for [1,999], and not the ids themselves.
    const Case cases[] = {
        {"COINS", R"({"m_Value":-7})", "saved COINS is -7, below 0; 0 is used",
         [](Inventory& i) { EXPECT_EQ(i.Coins.Value(), 0); }},
        {"KEYS", R"({"m_Value":-1})", "saved KEYS is -1, below 0",
         [](Inventory& i) { EXPECT_EQ(i.Keys.Value(), 0); }},
        {"TOKENS", R"({"m_Value":-2147483648})", "saved TOKENS is -2147483648, below 0",
         [](Inventory& i) { EXPECT_EQ(i.Tokens.Value(), 0); }},
        {"ENERGY", R"({"m_Value":500})", "saved ENERGY is 500, above its maximum 20; 20 is used",
         [](Inventory& i) { EXPECT_EQ(i.Energy.Value(), 20); }},
        {"COMPLETION", R"({"m_Value":{"level":-3,"wave":-1}})",
         "saved COMPLETION is level -3 wave -1, below 0",
         [](Inventory& i) {
             EXPECT_EQ(i.completion.Value().level, 0);
             EXPECT_EQ(i.completion.Value().wave, 0);
         }},
        {"COMPLETION", R"({"m_Value":{"level":4,"superPunchFill":7.5}})",
         "saved COMPLETION has superPunchFill 7.5, outside 0 to 1; 1 is used",
         [](Inventory& i) { EXPECT_EQ(i.completion.Value().superPunchFill, 1.0f); }},
        {"FTUE_STATE", R"({"m_Value":5})",
         "saved FTUE_STATE is 5, which names no state; FIRST_SESSION is used",
         [](Inventory& i) { EXPECT_EQ(i.ftueState.Value(), Inventory::FTUEState::FIRST_SESSION); }},
        {"SUPERPOWERS", R"({"m_Value":[1,999]})", "saved SUPERPOWERS holds 1 ids that name nothing",
         [](Inventory& i) { EXPECT_EQ(i.superpowers.Value(), std::vector<Power>{Power(1)}); }},
        {"SELECTED_SUPERPOWER", R"({"m_Value":999})", "saved SELECTED_SUPERPOWER is 999, which names nothing",
         [](Inventory& i) { EXPECT_EQ(i.selectedSuperpower.Value(), Power::NONE); }},
        {"boostersStatus", R"({"m_Value":{"boosters":[{"level":2,"boosterId":30}]}})",
         "saved boostersStatus lacks 2 boosters of the boosters table; they start at level 0",
         [](Inventory& i) {
             // The save holds booster 30 alone, at position 0. Ids 0 and 10 are added in ascending
             // order, so the saved row moves to position 2 and must take its level 2 along.
             const auto& boosters = i.boosterStatus.Value().boosters;
             ASSERT_EQ(boosters.size(), 3u);
             EXPECT_EQ(static_cast<int>(boosters[0].boosterId), 0);
             EXPECT_EQ(static_cast<int>(boosters[1].boosterId), 10);
             EXPECT_EQ(static_cast<int>(boosters[2].boosterId), 30);
             EXPECT_EQ(boosters[2].level, 2) << "the saved level is kept";
         }},
    };
    for (const Case& c : cases) {
        // The key alone would not tell the rows apart, as COMPLETION occurs twice.
        SCOPED_TRACE(c.key + std::string(" ") + c.text);
        // Clears what the previous row left in the store; otherwise its bad value would be
        // repaired and reported again here.
        Restart(false);
        Preset(c.key, c.text);
        Inventory& inventory = StartAndSetUp();
        // Exactly one line: the two set-up steps must not both report the same value.
        EXPECT_EQ(engine::Log::Count(c.line), 1);
        c.check(inventory);
        // Fails if set-up saves the key after repairing it, which would overwrite the player's
        // text.
        EXPECT_EQ(Stored(c.key), c.text);
    }
}

TEST_F(InventorySetupTest, SuperpowerDeltasAreReplacedWholeUnlessTheyEqualTheTable) {
    struct Case {
        std::string stored;  // empty: no key
        bool replaced;
        std::string log;
    };
    // A list is kept only if both its length and its values match: too short, too long, one
    // different value and empty all lead to a replacement. A missing key is filled without a log
    // line, while a stored empty list logs an old line with no numbers, so the two are told apart.
    const Case cases[] = {
        {"", true, ""},
        {R"({"m_Value":[3,5,7]})", false, ""},
        {R"({"m_Value":[3,5]})", true, "deltas old: 3 5 \ndeltas new: 3 5 7 "},
        {R"({"m_Value":[3,5,7,9]})", true, "deltas old: 3 5 7 9 \ndeltas new: 3 5 7 "},
        {R"({"m_Value":[3,6,7]})", true, "deltas old: 3 6 7 \ndeltas new: 3 5 7 "},
        {R"({"m_Value":[]})", true, "deltas old: \ndeltas new: 3 5 7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Restart(false);
        if (!c.stored.empty()) Preset("SuperpowersDeltas", c.stored);
        StartAndSetUp();
        EXPECT_EQ(Stored("SuperpowersDeltas"), R"({"m_Value":[3,5,7]})");
        // The stored text ends up the same in every case, so the record of writes is what
        // separates a replaced list from a kept one.
        const bool written =
            std::find(Written().begin(), Written().end(), "SuperpowersDeltas") != Written().end();
        EXPECT_EQ(written, c.replaced);
        EXPECT_EQ(engine::Log::Count("deltas old: "), c.log.empty() ? 0 : 1);
        if (!c.log.empty()) {
            EXPECT_TRUE(engine::Log::Contains(c.log));
        }
    }
}

TEST_F(InventorySetupTest, TheShownSuperpowerCountCatchesUpWithTheOwnedOnes) {
    // Three powers are owned but only one counts as shown; set-up raises the count to 3, the size
    // of the owned list.
    Preset("SUPERPOWERS", R"({"m_Value":[1,2,4]})");
    Preset("superpowersShown", R"({"m_Value":1})");
    Inventory& inventory = StartAndSetUp();
    EXPECT_EQ(inventory.superpowersShown.Value(), 3);
    EXPECT_TRUE(engine::Log::Contains("Set show value - 3"));
}

TEST_F(InventorySetupTest, TheSaveOutlivesSceneLoadsOnlyOnceFullySetUp) {
    // The scene needs a name that can be loaded, and its empty builder adds no objects that could
    // affect the result.
    engine::SceneManager::Register("Menu", [](engine::Scene) {});
    // By instance id, not address: the new save may well be built where the old one was freed.
    const int first = Start().GetInstanceID();
    // Destroys the save made above, because only the first step has run. A reference to it would
    // dangle from here on, so the test keeps just the id.
    engine::SceneManager::LoadScene("Menu");
    Step(2);
    EXPECT_NE(Inventory::Instance()->GetInstanceID(), first) << "not kept before the second step";

    // With the second step done the object is marked to outlive scene loads, so the same load now
    // leaves it in place.
    const int second = StartAndSetUp().GetInstanceID();
    engine::SceneManager::LoadScene("Menu");
    Step(2);
    EXPECT_EQ(Inventory::Instance()->GetInstanceID(), second);
}

}  // namespace

namespace {

// The game's own data set, as a new player meets it.
class InventoryOnGameDataTest : public AppFixture {
protected:
    InventoryOnGameDataTest() {
        RegisterGameTypes();  // the location records name their level graphs
        // Keeps the test away from the preferences stored on the machine, and gives the save an
        // empty store to start from.
        engine::Prefs::UseInMemory();
    }
    // Loaded assets are static state, so they are released here and do not reach the next test.
    ~InventoryOnGameDataTest() override { engine::Assets::Reset(); }
};

TEST_F(InventoryOnGameDataTest, ANewSaveSetsUpOnTheShippedTables) {
    // Asking for the instance creates the save. The small tables of the fixture used above play no
    // part here.
    Inventory& inventory = *Inventory::Instance();
    // Set before stepping, so that the second set-up step can run within the three frames that
    // follow.
    Orvik::Analytics::AnalyticsAggregator::isSettingsComplit = true;
    Step(3);
    EXPECT_TRUE(engine::Log::Contains("Migration successful!"));
    // An empty text is contained in any line, so this demands that no line at error level was
    // logged at all.
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));
    // Compared with the table and not with a fixed number, so adding a skin to the game does not
    // break the test.
    EXPECT_EQ(inventory.skinsStatus.Value().size(), Orvik::Data::DB::Instance()->skins()->Items().size());
    // ASSERT, because the next line dereferences the optional, which is undefined when it has no
    // value.
    ASSERT_TRUE(inventory.usedAbilities.Value().has_value());
    EXPECT_FALSE(inventory.usedAbilities.Value()->empty());
    EXPECT_EQ(inventory.Energy.Value(), 20);
}

}  // namespace
