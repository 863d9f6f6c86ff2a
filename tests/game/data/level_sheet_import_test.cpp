/*
 * Feeds small CSV sheets, written inline as strings, through a LevelSheetImport and checks the
 * levels that reach a TableProgression, the exact error texts and the log lines. ImportSheet reads
 * one sheet, several calls add up in order, and Finish then hands the collected levels to the
 * table or fails and leaves the table as it was. Two kinds of failure are told apart: a bad cell
 * is recorded and reading goes on, while a structural fault makes ImportSheet return false and
 * ends the import. Error texts give a one-based row and a column letter, and parse errors add the
 * zero-based pair, so row 4, column A is [3:0].
 */
#include "game/data/level_sheet_import.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/core/game_types.h"
#include "game/data/table_progression.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/node_wait_seconds.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;
using Orvik::RuntimeFlow::NodeSpawnGroupEnemy;
using Orvik::RuntimeFlow::NodeWaitSeconds;
using Orvik::RuntimeFlow::ScreenSpaceAnchor;
using Enemy = EnemiesData::ItemID;

// The columns most sheets below use; a sheet may order its columns as it likes.
const std::string kHeader =
    "lvl,command,mult,enemy,direction,value,heart,berserk,weapon,IsHard,IsGold,bossName,oKey,oParam,oValue\n";

// Gives each test a fresh table and an importer bound to it. Tests that need a second import build
// their own LevelSheetImport, since errors and levels pile up inside one importer.
class LevelSheetImportTest : public AppFixture {
protected:
    // The members are initialised before this body runs, so the importer already exists when the
    // types are registered, but no sheet has been read yet.
    LevelSheetImportTest() { RegisterGameTypes(); }

    // Imports the sheets in order as locations 0, 1, ...; true when the table took the levels.
    bool Import(std::initializer_list<std::string> sheets) {
        // Names are counted from 1 while locations count from 0: the text at location 0 reports
        // its errors as "sheet1".
        int n = 0;
        // The result of ImportSheet is dropped here because a failed sheet also makes Finish
        // return false. Tests that care which of the two calls fails use the importer directly.
        for (const std::string& text : sheets) import.ImportSheet("sheet" + std::to_string(++n), text);
        return import.Finish();
    }
    // Reduces a wave to its command kinds, so a test can compare the whole sequence at once,
    // including the BeginWave and EndWave that frame it.
    std::vector<WaveCommand> Commands(const WaveScript& wave) {
        std::vector<WaveCommand> kinds;
        for (const auto& c : wave.commands) kinds.push_back(c->Command());
        return kinds;
    }

    // Must stay declared before the importer, which is constructed from it and writes to it in
    // Finish; members are built in declaration order and destroyed in reverse.
    TableProgression table;
    LevelSheetImport import{table};
};

// Walks two sheets through the whole path. Level indexes run on across sheets (0, 1, then 2),
// while the location is the position of the sheet, so the third level has levelIndex 2 and
// location 1. The row between the two levels of the first sheet holds a misspelt command, yet
// yields no error, because rows outside a start/end pair are not parsed.
TEST_F(LevelSheetImportTest, LevelsWavesAndCommandsComeInSheetOrderWithTheirLogLines) {
    const std::string first = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",Spawn,2,Archer,Right,1;2\n"
                              ",WaitSeconds,,,,1.5\n"
                              ",Spawn,,,,\n"
                              ",WaitKillAll\n"
                              ",Ability\n"
                              ",EndWave,,,,40\n"
                              ",BeginWave\n"
                              ",Spawn,1,Ninja,Top,\n"
                              ",EndWave,,,,60\n"
                              "end,,,,,300\n"
                              "notes between levels are left alone,Spwan\n"
                              "start\n"
                              ",BeginWave\n"
                              ",EndWave\n"
                              "end,,,,,100\n";
    const std::string second = kHeader +
                               "start\n"
                               ",BeginWave\n"
                               ",Spawn,1,Biker,Left,4\n"
                               ",EndWave,,,,10\n"
                               "end,,,,,700\n";
    // A fatal assertion, since the indexing below would run past the end of an empty table; the
    // streamed error list shows why the import was refused.
    ASSERT_TRUE(Import({first, second})) << ::testing::PrintToString(import.errors());

    ASSERT_EQ(table.levels.size(), 3u);
    const LevelScript& one = table.levels[0];
    EXPECT_EQ(one.levelIndex, 0);
    EXPECT_EQ(one.location, 0);
    EXPECT_EQ(one.type, LevelType::Normal);
    EXPECT_EQ(one.endLevelReward, 300);
    // With no "keys" or "tokens" row in the level, both rewards stay at -1, which keeps "not
    // given" distinct from a reward of 0.
    EXPECT_EQ(one.endLevelKeysReward, -1);
    EXPECT_EQ(one.endLevelTokensReward, -1);
    EXPECT_FALSE(one.IsHard);
    ASSERT_EQ(one.waves.size(), 2u);
    const WaveScript& w0 = one.waves[0];
    EXPECT_EQ(Commands(w0),
              (std::vector<WaveCommand>{WaveCommand::BeginWave, WaveCommand::Spawn, WaveCommand::WaitSeconds,
                                        WaveCommand::Spawn, WaveCommand::WaitKillAll, WaveCommand::Ability,
                                        WaveCommand::EndWave}));
    EXPECT_EQ(w0.waveIndex, 0);
    EXPECT_EQ(w0.waveReward, 40);
    // Two Archers from the first Spawn row plus the one enemy that the blank Spawn row makes: 2 +
    // 1 = 3.
    EXPECT_EQ(w0.enemiesOnLevel, 3);
    EXPECT_FALSE(w0.isBossFight);
    EXPECT_EQ(w0.boss, Enemy::None);
    // static_cast does not check the node's real type, so the index has to match the command list
    // compared above: 0 is BeginWave, 1 is Spawn and 2 is WaitSeconds. Adding a row to the sheet
    // shifts these indexes.
    EXPECT_EQ(static_cast<NodeWaitSeconds&>(*w0.commands[2]).waitSeconds, 1.5f);
    // An empty group is one Fighter from the left at the default offset.
    const auto& lone = static_cast<NodeSpawnGroupEnemy&>(*w0.commands[3]);
    ASSERT_EQ(lone.enemies.size(), 1u);
    EXPECT_EQ(lone.enemies[0].key, Enemy::Fighter);
    EXPECT_EQ(lone.directions, std::vector<ScreenSpaceAnchor>{ScreenSpaceAnchor::Left});
    EXPECT_EQ(lone.offsets, std::vector<float>{3.0f});
    EXPECT_EQ(one.waves[1].waveIndex, 1);
    EXPECT_EQ(one.waves[1].waveReward, 60);

    EXPECT_EQ(table.levels[1].levelIndex, 1);
    EXPECT_EQ(table.levels[1].location, 0);
    EXPECT_EQ(Commands(table.levels[1].waves[0]),
              (std::vector<WaveCommand>{WaveCommand::BeginWave, WaveCommand::EndWave}));
    EXPECT_EQ(table.levels[2].levelIndex, 2);
    EXPECT_EQ(table.levels[2].location, 1);
    EXPECT_EQ(table.levels[2].endLevelReward, 700);

    // Every wave and command knows its owner in the table's own list.
    for (LevelScript& level : table.levels)
        for (WaveScript& wave : level.waves) {
            // Compares with the address inside table.levels, so owner pointers that were set while
            // the levels sat in some other list, and not renewed after the move, would fail here.
            EXPECT_EQ(wave.level, &level);
            for (auto& command : wave.commands) EXPECT_EQ(command->Owner(), &wave);
        }

    using engine::Log;
    // The brackets hold zero-based row indexes of "start" and "end", with the header as row 0. The
    // first level has its "start" at 1 and its "end" at 12; the note takes row 13, so the next
    // level begins at 14. Level numbers go on into the second sheet, but rows begin again at 1.
    EXPECT_TRUE(Log::Contains("level 1: [1->12]"));
    EXPECT_TRUE(Log::Contains("level 2: [14->17]"));
    EXPECT_TRUE(Log::Contains("level 3: [1->5]"));
    EXPECT_EQ(Log::Count("Done sheet1"), 1);
    EXPECT_EQ(Log::Count("Done sheet2"), 1);
    EXPECT_EQ(Log::Count("All Done"), 1);
}

// An ability block lists the abilities on offer, with "-p" on the primary one, then money rows of
// the form "amount getSlot" and perhaps a "tokens" row for the ability's own reward. The first
// block here is closed by no "ability stop", and the wave rows after it are still read as
// commands.
TEST_F(LevelSheetImportTest, AbilityBlockGivesTheChoiceAndTheFreeSlotToTheAbility) {
    const std::string sheet = kHeader +
                              "start\n"
                              "ability\n"
                              "VAMPIRE -p\n"
                              "SHIELD\n"
                              "150 get1\n"
                              "3 tokens\n"
                              ",BeginWave\n"
                              ",EndWave\n"
                              "end,,,,,500\n"
                              "start\n"
                              "ability\n"
                              "DOT_FIRE\n"
                              " COMBO_BREAKER   -p\n"
                              "200 get2\n"
                              "80 get1\n"
                              "ability stop\n"
                              "WARLORD\n"
                              "end,,,,,600\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    using A = AbilityData::ItemID;
    using R = ContainerAbility::RewardType;

    const LevelScript& first = table.levels[0];
    EXPECT_EQ(first.type, LevelType::Ability);
    EXPECT_EQ(first.endLevelReward, 500);
    ASSERT_TRUE(first.abilityContainer);
    const ContainerAbility& c = *first.abilityContainer;
    EXPECT_EQ(c.ability, (std::vector<A>{A::VAMPIRE, A::SHIELD}));
    // An index into the ability list, not an ability id: "-p" stands on VAMPIRE, the first entry,
    // so the value is 0. In the second level it stands on the second entry and gives 1.
    EXPECT_EQ(c.primaryAbility, 0);
    EXPECT_EQ(c.rewards, std::vector<int>{150});
    // One money reward plus the ability itself. "150 get1" takes slot 1, so the ability gets slot
    // 2, and "3 tokens" sets its amount to 3 and its tokens flag.
    ASSERT_EQ(c.orderedRewards.size(), 2u);
    EXPECT_EQ(c.orderedRewards[0].type, R::Money);
    EXPECT_EQ(c.orderedRewards[0].amount, 150);
    EXPECT_EQ(c.orderedRewards[0].order, 1);
    EXPECT_FALSE(c.orderedRewards[0].tokens);
    EXPECT_EQ(c.orderedRewards[1].type, R::Ability);
    EXPECT_EQ(c.orderedRewards[1].amount, 3);
    EXPECT_EQ(c.orderedRewards[1].order, 2);
    EXPECT_TRUE(c.orderedRewards[1].tokens);
    EXPECT_EQ(c.orderedRewards[1].abilityID, A::NONE);
    EXPECT_FALSE(table.levels[0].bonusContainer);

    // The block ends at "ability stop"; the ability takes the first slot no money slot uses.
    const ContainerAbility& d = *table.levels[1].abilityContainer;
    // WARLORD comes after "ability stop", so it is not added to the choice, and it raises no error
    // either. The blanks around COMBO_BREAKER are trimmed before the name is looked up.
    EXPECT_EQ(d.ability, (std::vector<A>{A::DOT_FIRE, A::COMBO_BREAKER}));
    EXPECT_EQ(d.primaryAbility, 1);
    // Rewards keep the order of the rows, not of the slots: "200 get2" is written first and so
    // stays first, though it belongs to slot 2.
    EXPECT_EQ(d.rewards, (std::vector<int>{200, 80}));
    ASSERT_EQ(d.orderedRewards.size(), 3u);
    EXPECT_EQ(d.orderedRewards[2].type, R::Ability);
    // Slots 2 and 1 are used by money, which leaves 3 as the first free one. With no "tokens" row
    // the ability's amount stays 0.
    EXPECT_EQ(d.orderedRewards[2].order, 3);
    EXPECT_EQ(d.orderedRewards[2].amount, 0);
    EXPECT_FALSE(d.orderedRewards[2].tokens);
}

// Mixes cells that cannot be read with rows that parse but break a slot rule. The valid money rows
// on rows 6, 8 and 9 fill slots 1, 2 and 3, which causes the last error.
TEST_F(LevelSheetImportTest, AbilityBlockMistakesAreReported) {
    const std::string sheet = kHeader +
                              "start\n"
                              "ability\n"
                              "VAMPIRRE\n"
                              "lots get1\n"
                              "100 get1\n"
                              "100 get1\n"
                              "100 get2\n"
                              "100 get3\n"
                              "100 get7\n"
                              "end,,,,,500\n";
    EXPECT_FALSE(Import({sheet}));
    // Counts parse failures alone: the ability name on row 4 and the amount on row 5. The other
    // three errors come from readable rows that clash, so the error list is longer than this
    // count.
    EXPECT_EQ(import.unreadableCells(), 2);
    const auto& e = import.errors();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0], "sheet1 row 4, column A: Error parse [3:0] value: VAMPIRRE type of AbilityData.ItemID");
    // The unreadable amount does not claim its slot: "100 get1" on row 6 then takes slot 1 without
    // complaint, and only the repeat on row 7 is reported as a duplicate.
    EXPECT_EQ(e[1], "sheet1 row 5, column A: Error parse [4:0] value: lots get1 type of Int32");
    EXPECT_EQ(e[2], "sheet1 row 7, column A: 100 get1: slot 1 is already taken");
    EXPECT_EQ(e[3], "sheet1 row 10, column A: 100 get7: the slot of a money reward is 1, 2 or 3");
    // Comes last although it names row 3, because a full set of slots can be judged only after the
    // block's rows are read; it then points at the "ability" marker.
    EXPECT_EQ(e[4],
              "sheet1 row 3, column A: the money rewards take all three slots: none is left for the ability");
}

// The location follows "-l" in the marker cell, directly or after a blank, and "-L" works as well.
// The word "bonus" itself is case-sensitive, so "Bonus level" leaves the level Normal and is
// passed over without an error.
TEST_F(LevelSheetImportTest, BonusMarkerNamesTheLocationToPlayIn) {
    const std::string sheet = kHeader +
                              "start\n"
                              "bonus -lBONUS_LOCATION_0\n"
                              ",BeginWave\n"
                              ",Spawn,2,Fighter,Left,2;4,,,,,TRUE\n"
                              ",EndWave\n"
                              "end,,,,,900\n"
                              "start\n"
                              "Bonus level -L LOCATION_3\n"
                              "end,,,,,1\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    EXPECT_EQ(table.levels[0].type, LevelType::Bonus);
    ASSERT_TRUE(table.levels[0].bonusContainer);
    EXPECT_EQ(table.levels[0].bonusContainer->location, LocationData::ItemID::BONUS_LOCATION_0);
    // The level's own location still comes from the sheet's position; the place named by the
    // marker is kept apart, in the bonus container.
    EXPECT_EQ(table.levels[0].location, 0);
    // Gold money goes to the group's own kind.
    EXPECT_EQ(static_cast<NodeSpawnGroupEnemy&>(*table.levels[0].waves[0].commands[1]).bossID,
              Enemy::Fighter);
    // The marker is matched ignoring case; the name then with blanks ignored.
    EXPECT_EQ(table.levels[1].type, LevelType::Normal) << "\"Bonus\" is not the marker \"bonus\"";

    // A second import into the same table replaces its levels instead of adding to them, so index
    // 0 now holds the new level.
    LevelSheetImport again(table);
    again.ImportSheet("s", kHeader + "start\nbonus level -L LOCATION_3\nend,,,,,1\n");
    ASSERT_TRUE(again.Finish());
    EXPECT_EQ(table.levels[0].bonusContainer->location, LocationData::ItemID::LOCATION_3);
}

// Separates an absent location from a wrong one. With no "-l" the level is a valid Bonus level
// without a container; with a name that cannot be resolved the import fails, and the error echoes
// the whole marker cell.
TEST_F(LevelSheetImportTest, BonusWithoutALocationHasNoContainerAndAnUnknownLocationIsAnError) {
    // Stored tables hold such levels: they play at their sheet's location.
    ASSERT_TRUE(Import({kHeader + "start\nbonus\nend,,,,,1\n", kHeader + "start\nbonus level\nend,,,,,1\n"}))
        << ::testing::PrintToString(import.errors());
    ASSERT_EQ(table.levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(table.levels[i].type, LevelType::Bonus);
        EXPECT_FALSE(table.levels[i].bonusContainer);
        EXPECT_EQ(table.levels[i].location, i);
    }

    // A name that is no location would otherwise play somewhere nobody chose.
    LevelSheetImport again(table);
    again.ImportSheet("sheet1", kHeader + "start\nbonus -lnowhere\nend,,,,,1\n");
    EXPECT_FALSE(again.Finish());
    EXPECT_EQ(
        again.errors(),
        std::vector<std::string>{
            "sheet1 row 3, column A: Error parse [2:0] value: bonus -lnowhere type of LocationData.ItemID"});
    // The failed import held one level, so a size of 2 shows that the earlier levels were kept.
    EXPECT_EQ(table.levels.size(), 2u);
}

// The word "boss" in the value column of a BeginWave row marks the wave as a boss fight, and one
// such wave sets the type of the whole level. That type wins over Ability, yet the container
// filled by the ability block stays.
TEST_F(LevelSheetImportTest, BossWaveMakesABossLevelEvenWhenMarkedAbility) {
    const std::string sheet = kHeader +
                              "start\n"
                              "ability\n"
                              "SHIELD\n"
                              ",BeginWave\n"
                              ",Spawn,1,Fighter,Left\n"
                              ",EndWave\n"
                              ",BeginWave,,,,boss\n"
                              ",Spawn,2,Fighter,Left,3;5\n"
                              ",Spawn,1,BossSharkHead,Right,,,,,,,Shark Head\n"
                              ",EndWave,,,,250\n"
                              "end,,,,,1000\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    const LevelScript& level = table.levels[0];
    EXPECT_EQ(level.type, LevelType::Boss);
    EXPECT_TRUE(level.abilityContainer) << "the ability block is still read";
    EXPECT_FALSE(level.waves[0].isBossFight);
    EXPECT_EQ(level.waves[0].boss, Enemy::None);
    EXPECT_TRUE(level.waves[1].isBossFight);
    // The boss wave holds a Fighter group and then a BossSharkHead group, and the later one is
    // taken. Row order therefore matters: ordinary groups have to come before the boss group.
    EXPECT_EQ(level.waves[1].boss, Enemy::BossSharkHead) << "the last group of a boss wave names the boss";
    EXPECT_EQ(level.waves[1].enemiesOnLevel, 3);
    const auto& boss = static_cast<NodeSpawnGroupEnemy&>(*level.waves[1].commands[2]);
    EXPECT_EQ(boss.enemies[0].name, "Shark Head");
    EXPECT_TRUE(engine::Log::Contains("Shark Head"));
}

// Covers each cell of a Spawn row except a gold flag that is set. The first row fills a group of
// three with a list of offsets; the second uses numbers in place of names and blanks around its
// offset.
TEST_F(LevelSheetImportTest, SpawnRowFillsTheGroup) {
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",Spawn,3,ShieldBandit,Right,1;2.5;,TRUE,,TRUE,TRUE,FALSE\n"
                              ",Spawn,0,5,1, -4.25 ,,TRUE,,true\n"
                              ",EndWave\n"
                              "end,,,,,1\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    const WaveScript& wave = table.levels[0].waves[0];
    // The group of 3 plus the row with mult 0, which counts as one enemy: 3 + 1 = 4.
    EXPECT_EQ(wave.enemiesOnLevel, 4);
    const auto& group = static_cast<NodeSpawnGroupEnemy&>(*wave.commands[1]);
    ASSERT_EQ(group.enemies.size(), 3u);
    for (const auto& e : group.enemies) {
        EXPECT_EQ(e.key, Enemy::ShieldBandit);
        EXPECT_TRUE(e.isHard);
        EXPECT_EQ(e.name, "");
    }
    EXPECT_EQ(group.directions, std::vector<ScreenSpaceAnchor>(3, ScreenSpaceAnchor::Right));
    // The cell "1;2.5;" splits into three parts because of its last semicolon, and the empty third
    // part becomes the default 3.0. That also makes the number of offsets equal to the mult of 3.
    EXPECT_EQ(group.offsets, (std::vector<float>{1.0f, 2.5f, 3.0f}));
    EXPECT_TRUE(group.dropHeart);
    EXPECT_FALSE(group.dropBerserk);
    EXPECT_TRUE(group.dropWeapon);
    EXPECT_EQ(group.bossID, Enemy::None);

    // Mult 0 is one enemy; kinds and sides may be given by number; only "TRUE" is true.
    const auto& single = static_cast<NodeSpawnGroupEnemy&>(*wave.commands[2]);
    ASSERT_EQ(single.enemies.size(), 1u);
    EXPECT_EQ(single.enemies[0].key, Enemy::GrenadeThrower3);
    // The IsHard cell holds "true" in lower case, which reads as false and raises no error.
    EXPECT_FALSE(single.enemies[0].isHard);
    EXPECT_EQ(single.directions, std::vector<ScreenSpaceAnchor>{ScreenSpaceAnchor::Right});
    EXPECT_EQ(single.offsets, std::vector<float>{-4.25f});
    EXPECT_TRUE(single.dropBerserk);
}

// An offset list of the wrong length cannot be paired with the enemies, and it is treated as
// structural: the sheet stops at once, and later sheets are refused even when they are well
// formed, as the second one here is.
TEST_F(LevelSheetImportTest, OffsetsThatDoNotMatchTheGroupStopTheImport) {
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",Spawn,3,Fighter,Left,1;2\n"
                              ",EndWave\n"
                              "end,,,,,1\n";
    const std::string later = kHeader + "start\n,BeginWave\n,EndWave\nend,,,,,1\n";
    EXPECT_FALSE(import.ImportSheet("streets", sheet));
    EXPECT_FALSE(import.ImportSheet("later", later)) << "nothing after a stop";
    EXPECT_FALSE(import.Finish());
    // The refused second sheet adds no error of its own, so the list still points at the one real
    // cause.
    ASSERT_EQ(import.errors().size(), 1u);
    EXPECT_EQ(import.errors()[0], "streets: Offsets mismatch in wave 0, row 4 : 3 enemies vs 2 offsets");
    EXPECT_FALSE(engine::Log::Contains("Done later"));
    EXPECT_FALSE(engine::Log::Contains("All Done"));
}

// The start/end pairs of a sheet are checked before its levels are built, so a fault further down
// leaves neither a partial level nor a "level 1" log line.
TEST_F(LevelSheetImportTest, UnbalancedLevelBracesStopTheImportBeforeAnyLevel) {
    struct Case {
        const char* name;
        std::string rows;
        std::string error;
    };
    // Counting alone would find just the first case. "end first" has one of each and "nested" has
    // two of each, so the order is checked too. The expected texts must match the importer's
    // messages letter for letter, spelling included.
    const Case cases[] = {
        {"two starts, one end", "start\nend,,,,,1\nstart\n",
         "s: on locatoin 0 : mismatch of levels braces: 2 starts; but 1 ends"},
        {"end first", "end,,,,,1\nstart\n",
         "s: on locatoin 0 : mismatch of levels braces: an \"end\" at row 2 comes before its \"start\""},
        {"nested", "start\nstart\nend,,,,,1\nend,,,,,1\n",
         "s: on locatoin 0 : mismatch of levels braces: the \"start\" at row 2 has no \"end\" before the "
         "next "
         "\"start\" at row 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table and importer for each case, because an importer that has stopped refuses
        // later sheets and keeps its old errors.
        TableProgression t;
        LevelSheetImport i(t);
        EXPECT_FALSE(i.ImportSheet("s", kHeader + c.rows));
        ASSERT_EQ(i.errors().size(), 1u);
        EXPECT_EQ(i.errors()[0], c.error);
        EXPECT_TRUE(i.levels().empty());
        EXPECT_FALSE(engine::Log::Contains("level 1: ["));
    }
}

// A blank value is legal in both places here. A WaitSeconds row without a time is dropped
// altogether, so later commands move up by one index, while a blank EndWave reward is read as 0.
// The "end" row is stricter: a blank value there is an error.
TEST_F(LevelSheetImportTest, EmptyWaitAddsNoCommandAndEmptyWaveRewardIsZero) {
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",WaitSeconds\n"
                              ",WaitSeconds,,,,0.25\n"
                              ",EndWave\n"
                              "end,,,,,1\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    const WaveScript& wave = table.levels[0].waves[0];
    EXPECT_EQ(Commands(wave), (std::vector<WaveCommand>{WaveCommand::BeginWave, WaveCommand::WaitSeconds,
                                                        WaveCommand::EndWave}));
    EXPECT_EQ(static_cast<NodeWaitSeconds&>(*wave.commands[1]).waitSeconds, 0.25f);
    EXPECT_EQ(wave.waveReward, 0);
}

// Override cells may share a row with BeginWave or EndWave or stand on a row with no command. Rows
// for the same enemy are merged into one entry even when another enemy comes between them, and
// they last only for their own wave.
TEST_F(LevelSheetImportTest, OverridesGatherPerEnemyKindWithinTheirWave) {
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave,,,,,,,,,,,BigFighter,Health,400\n"
                              ",,,,,,,,,,,,BigFighter,Damage,35.5\n"
                              ",,,,,,,,,,,,Ninja,Speed,2\n"
                              ",EndWave,,,,,,,,,,,BigFighter,Scale,1.2\n"
                              ",BeginWave\n"
                              ",EndWave\n"
                              "end,,,,,1\n";
    ASSERT_TRUE(Import({sheet})) << ::testing::PrintToString(import.errors());
    const auto& mods = table.levels[0].waves[0].modificators;
    // Four override rows give two entries, in the order in which each enemy is first named:
    // BigFighter with three parameters, then Ninja with one.
    ASSERT_EQ(mods.size(), 2u);
    EXPECT_EQ(mods[0].enemy, Enemy::BigFighter);
    ASSERT_EQ(mods[0].parametrModificators.size(), 3u);
    EXPECT_EQ(mods[0].parametrModificators[0].parametr, ParametrType::Health);
    EXPECT_EQ(mods[0].parametrModificators[0].value, 400.0f);
    EXPECT_EQ(mods[0].parametrModificators[1].parametr, ParametrType::Damage);
    EXPECT_EQ(mods[0].parametrModificators[1].value, 35.5f);
    EXPECT_EQ(mods[0].parametrModificators[2].parametr, ParametrType::Scale);
    EXPECT_EQ(mods[0].parametrModificators[2].step, 0.0f);
    EXPECT_EQ(mods[1].enemy, Enemy::Ninja);
    EXPECT_TRUE(table.levels[0].waves[1].modificators.empty());
}

// Reward and hardness markers may come in any order between "start" and "end". The third level
// collects three separate errors, which shows that reading goes on after each of them.
TEST_F(LevelSheetImportTest, LevelMarkersSetRewardsAndHardness) {
    const std::string sheet = kHeader +
                              "start\n"
                              "keys 3\n"
                              "hard level\n"
                              "tokens  2\n"
                              "end,,,,,10\n"
                              "start\n"
                              "end,,,,,20\n"
                              "start\n"
                              "keys 1\n"
                              "keys 2\n"
                              "tokens many\n"
                              "end,,,,,\n";
    EXPECT_FALSE(Import({sheet}));
    // Read from the importer, not the table: the import failed, so nothing was handed over, but
    // the parsed levels can still be inspected.
    const auto& levels = import.levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].endLevelKeysReward, 3);
    EXPECT_EQ(levels[0].endLevelTokensReward, 2);
    EXPECT_TRUE(levels[0].IsHard);
    EXPECT_EQ(levels[1].endLevelKeysReward, -1);
    EXPECT_FALSE(levels[1].IsHard);
    // The first "keys" row wins, and the second is reported without overwriting the 1.
    EXPECT_EQ(levels[2].endLevelKeysReward, 1);
    // The duplicate row is named together with the row of the level's "start". The blank reward on
    // the "end" row shows up as two spaces after "value:", since the echoed cell is empty.
    EXPECT_EQ(import.errors(),
              (std::vector<std::string>{
                  "sheet1 row 11, column A: a second \"keys\" row for the level that starts at row 9",
                  "sheet1 row 12, column A: Error parse [11:0] value: tokens many type of Int32",
                  "sheet1 row 13, column F: Error parse [12:5] value:  type of Int32",
              }));
}

// Puts a bad cell in nearly every row to show that one pass reports them all, in row and column
// order. A row with several bad cells gives one error for each, as row 5 does with four.
TEST_F(LevelSheetImportTest, EveryUnreadableCellIsReportedAndNothingReachesTheTable) {
    // Fills the table first with two levels and a recognisable reward, so the checks at the end
    // can tell an untouched table from one that was cleared or replaced.
    table.levels.resize(2);
    table.levels[1].endLevelReward = 77;
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",Spwan,1,Fighter,Left\n"
                              ",Spawn,two,Fightr,Up,x\n"
                              ",Spawn,1,5000,Left,1.5.2\n"
                              ",WaitSeconds,,,,\"1,5\"\n"
                              ",,,,,,,,,,,,Nobody,Health,10\n"
                              ",,,,,,,,,,,,Ninja,Health\n"
                              ",,,,,,,,,,,,Ninja,Healthy,lots\n"
                              ",EndWave,,,,fifty\n"
                              "end,,,,,100\n";
    // True here means that the sheet was readable as a whole; bad cells count against the import
    // only when Finish is called.
    EXPECT_TRUE(import.ImportSheet("streets", sheet)) << "the sheet is read to the end";
    EXPECT_FALSE(import.Finish());
    // One less than the number of errors: the blank override value on row 9 is a cell that has to
    // be filled, not one that failed to parse.
    EXPECT_EQ(import.unreadableCells(), 12);
    // A bad offset is echoed on its own. The number 5000 is refused because an enemy given by
    // number must still be a known kind, and the quoted "1,5" is one cell whose comma is not
    // accepted as a decimal point.
    EXPECT_EQ(import.errors(),
              (std::vector<std::string>{
                  "streets row 4, column B: Error parse [3:1] value: Spwan type of WaveCommand",
                  "streets row 5, column C: Error parse [4:2] value: two type of Int32",
                  "streets row 5, column D: Error parse [4:3] value: Fightr type of EnemiesData.ItemID",
                  "streets row 5, column E: Error parse [4:4] value: Up type of ScreenSpaceAnchor",
                  "streets row 5, column F: Error parse [4:5] value: x type of Single",
                  "streets row 6, column D: Error parse [5:3] value: 5000 type of EnemiesData.ItemID",
                  "streets row 6, column F: Error parse [5:5] value: 1.5.2 type of Single",
                  "streets row 7, column F: Error parse [6:5] value: 1,5 type of Single",
                  "streets row 8, column M: Error parse [7:12] value: Nobody type of EnemiesData.ItemID",
                  "streets row 9, column O: an enemy override needs a value here",
                  "streets row 10, column N: Error parse [9:13] value: Healthy type of ParametrType",
                  "streets row 10, column O: Error parse [9:14] value: lots type of Single",
                  "streets row 11, column F: Error parse [10:5] value: fifty type of Int32",
              }));
    for (const auto& e : import.errors()) EXPECT_TRUE(engine::Log::Contains(e, engine::LogLevel::Error)) << e;
    EXPECT_TRUE(engine::Log::Contains("Level import failed: 13 errors, 12 of them unreadable cells",
                                      engine::LogLevel::Error));
    EXPECT_FALSE(engine::Log::Contains("All Done"));
    ASSERT_EQ(table.levels.size(), 2u) << "the table keeps its old levels";
    EXPECT_EQ(table.levels[1].endLevelReward, 77);
}

// Cells are found through the header of their own sheet. In the second sheet the value is in
// column A and "lvl" in column C, so reading it with the first sheet's positions would find no
// "start". The extra columns "a" and "b" are ignored.
TEST_F(LevelSheetImportTest, EachSheetReadsItsOwnHeader) {
    // The second sheet orders its columns differently and has no drop columns at all.
    const std::string first =
        kHeader + "start\n,BeginWave\n,Spawn,1,Ninja,Right,2\n,EndWave,,,,5\nend,,,,,10\n";
    const std::string second =
        "value,command,lvl,oKey,a,b,mult,enemy,direction,heart,berserk,weapon\n"
        ",,start\n"
        ",BeginWave\n"
        "1;2,Spawn,,,,,2,Roller,Left\n"
        "7,EndWave\n"
        "20,,end\n";
    ASSERT_TRUE(Import({first, second})) << ::testing::PrintToString(import.errors());
    const LevelScript& level = table.levels[1];
    EXPECT_EQ(level.endLevelReward, 20);
    EXPECT_EQ(level.waves[0].waveReward, 7);
    const auto& group = static_cast<NodeSpawnGroupEnemy&>(*level.waves[0].commands[1]);
    EXPECT_EQ(group.offsets, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(group.enemies[0].key, Enemy::Roller);
    EXPECT_FALSE(group.enemies[0].isHard) << "no IsHard column in this sheet";
}

// A column position found in one sheet must not carry over to the next: "value" exists in sheet
// "one", yet sheet "two" fails for lacking it.
TEST_F(LevelSheetImportTest, MissingColumnsAreNamedNotBorrowedFromTheSheetBefore) {
    const std::string first = kHeader + "start\nend,,,,,10\n";
    const std::string noValue = "lvl,command,oKey\nstart\nend\n";
    EXPECT_TRUE(import.ImportSheet("one", first));
    EXPECT_FALSE(import.ImportSheet("two", noValue));
    EXPECT_EQ(import.errors(), std::vector<std::string>{"two: no \"value\" column in the header row"});

    struct Case {
        std::string text;
        std::string error;
    };
    // The "enemy" column is demanded only once a Spawn row turns up, so that error names row 4,
    // whereas "lvl" and "value" are checked in the header itself. In the last case the header line
    // takes 23 bytes and "na" takes offsets 23 and 24, so the bad byte is at offset 25, counted
    // from 0.
    const Case cases[] = {
        {"lvl,command,value,oKey,mult\nstart\n,BeginWave\n,Spawn\n,EndWave\nend,,1\n",
         "s: no \"enemy\" column, which Spawn rows need (row 4)"},
        {"lvl,command,value,value,oKey\n", "s: two \"value\" columns (C and D)"},
        {"", "s: no \"lvl\" column in the header row"},
        {"lvl,command,value,oKey\n\"start\nend\n", "s: line 2: a quoted cell is not closed"},
        {"lvl,command,value,oKey\nna\xEFve\n", "s: not UTF-8 text (byte 25)"},
    };
    for (const auto& c : cases) {
        TableProgression t;
        LevelSheetImport i(t);
        EXPECT_FALSE(i.ImportSheet("s", c.text));
        EXPECT_EQ(i.errors(), std::vector<std::string>{c.error});
    }
}

// Rows are counted by CSV record, not by line of text, so a quoted line break must not shift the
// row numbers in errors and logs. The sheets also mix two kinds of line ending.
TEST_F(LevelSheetImportTest, QuotedCellKeepsItsCommaAndLineBreakInOneRow) {
    const std::string sheet = kHeader +
                              "start\n"
                              ",BeginWave\n"
                              ",Spawn,2,BossBanditLeader,Left,\"1,5;2\",,,,,,\"Big, Bad\r\nBoss\"\r\n"
                              ",EndWave,,,,\"1\"\r\n"
                              "end,,,,,50\n";
    // Row 4 is the spawn row: a comma in the offsets cell would have been a new cell.
    EXPECT_FALSE(Import({sheet}));
    // The quoted cell "1,5;2" stays whole and is split at the semicolon into "1,5" and "2". Just
    // the first part is unreadable, and the error quotes that part, not the full cell.
    EXPECT_EQ(import.errors(), std::vector<std::string>{
                                   "sheet1 row 4, column F: Error parse [3:5] value: 1,5 type of Single"});

    TableProgression t;
    LevelSheetImport again(t);
    again.ImportSheet("s", kHeader +
                               ",,,,,,,,,,,\"header\nnote\"\nstart\n,BeginWave\n"
                               ",Spawn,2,BossBanditLeader,Left,1;2,,,,,,\"Big, Bad\r\nBoss\"\n"
                               ",EndWave,,,,\"1\"\nend,,,,,50\n");
    ASSERT_TRUE(again.Finish()) << ::testing::PrintToString(again.errors());
    const WaveScript& wave = t.levels[0].waves[0];
    const auto& group = static_cast<NodeSpawnGroupEnemy&>(*wave.commands[1]);
    // The line break inside the quotes is kept as written, carriage return included.
    EXPECT_EQ(group.enemies[0].name, "Big, Bad\r\nBoss");
    EXPECT_EQ(wave.waveReward, 1);
    // The quoted note is a single record at index 1, so "start" is at 2 and "end" at 6. Counting
    // lines of text would give 3 and 8, since the note and the boss name each span two lines.
    EXPECT_TRUE(engine::Log::Contains("level 1: [2->6]"));
}

// Builds long sheets out of a repeated piece; a count of 0 gives an empty string.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Each case goes past one limit and must give exactly one error, placed where the excess belongs:
// at the mult cell for a group, at the BeginWave row for a wave, and at the sheet as a whole for
// the number of levels.
TEST_F(LevelSheetImportTest, ASheetBeyondWhatATableMayHoldIsReportedWhereItPassesTheBound) {
    struct Case {
        const char* what;
        std::string rows;  // after the header
        std::string error;
    };
    const std::string wave = ",BeginWave\n,EndWave\n";
    // The rows are sized to pass one limit alone. 499 waits plus BeginWave and EndWave make 501
    // commands. 11 groups of 100 make 1100 enemies, each group being within its own limit and
    // carrying 100 offsets, so no mismatch comes first. Wave k begins at row 3 + 2(k - 1), which
    // puts wave 101 at row 203.
    const Case cases[] = {
        {"a huge group", "start\n,BeginWave\n,Spawn,2000000,Fighter,Left\n,EndWave\nend,,,,,1\n",
         "sheet1 row 4, column C: a group of 2000000 enemies: a Spawn row makes 1 to 100"},
        {"a negative group", "start\n,BeginWave\n,Spawn,-3,Fighter,Left\n,EndWave\nend,,,,,1\n",
         "sheet1 row 4, column C: a group of -3 enemies: a Spawn row makes 1 to 100"},
        {"too many commands",
         "start\n,BeginWave\n" + Repeated(",WaitKillAll\n", 499) + ",EndWave\nend,,,,,1\n",
         "sheet1 row 3, column B: the wave begun here has 501 commands: at most 500"},
        {"too many enemies",
         "start\n,BeginWave\n" + Repeated(",Spawn,100,Fighter,Left," + Repeated("1;", 99) + "1\n", 11) +
             ",EndWave\nend,,,,,1\n",
         "sheet1 row 3, column B: the wave begun here spawns 1100 enemies: at most 1000"},
        {"too many waves", "start\n" + Repeated(wave, 101) + "end,,,,,1\n",
         "sheet1 row 203, column B: the wave begun here is wave 101: a level has at most 100"},
        {"too many levels", Repeated("start\nend,,,,,1\n", 5001),
         "sheet1: the sheets hold more than 5000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableProgression fresh;
        LevelSheetImport limited(fresh);
        // The result is not checked here, because the cases need only agree that Finish fails and
        // that the table stays empty.
        limited.ImportSheet("sheet1", kHeader + c.rows);
        EXPECT_FALSE(limited.Finish());
        EXPECT_EQ(limited.errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(fresh.levels.empty());
    }
}

// Error texts repeat what the sheet holds, so a cell with control bytes or of enormous length must
// not spoil the log or flood it.
TEST_F(LevelSheetImportTest, AnEchoedCellIsCutAndShowsItsUnprintableBytes) {
    // The zero byte is added as a std::string of length 1, because a zero inside a literal would
    // end the text at that point when it is appended as a C string.
    const std::string sheet = kHeader + "start\n,BeginWave\n,Spawn,1,Fight" + std::string(1, '\0') +
                              "er\x01,Left\n,Spawn,1," + std::string(1'000'000, 'x') +
                              ",Left\n,EndWave\nend,,,,,1\n";
    import.ImportSheet("sheet1", sheet);
    EXPECT_FALSE(import.Finish());
    // The doubled backslashes expect the visible characters \x00 and \x01 in the message, not the
    // raw bytes. The long cell is cut to its first 80 bytes, followed by its full length of
    // 1000000.
    EXPECT_EQ(
        import.errors(),
        (std::vector<std::string>{
            "sheet1 row 4, column D: Error parse [3:3] value: Fight\\x00er\\x01 type of EnemiesData.ItemID",
            "sheet1 row 5, column D: Error parse [4:3] value: " + std::string(80, 'x') +
                "... (1000000 bytes) type of EnemiesData.ItemID",
        }));
}

// A sheet without a "start" row is no fault in itself, so ImportSheet returns true and the
// BeginWave outside a level is ignored. Finish is what refuses the empty result, which would
// otherwise wipe the table's levels.
TEST_F(LevelSheetImportTest, NoLevelAtAllIsAFailure) {
    EXPECT_TRUE(import.ImportSheet("empty", kHeader + ",BeginWave\n"));
    EXPECT_FALSE(import.Finish());
    EXPECT_EQ(import.errors(),
              std::vector<std::string>{
                  "the sheets hold no level (no \"start\" row): a level table needs at least one"});
}

}  // namespace
