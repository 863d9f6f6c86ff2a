/*
 * Runs the talent part of the inventory against a small table in which one level is blocked behind
 * a stage. The fixture writes the table and restarts before a test starts the inventory, since the
 * records are read at load. The tests then set levels directly and check the lock answer, the
 * exception texts, the stored JSON and the writes. Levels, cooldown stamps and table records are
 * three separate lists, and a talent may be missing from one of them while the others have it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::SaveFixture;
using TalentID = Inventory::TalentID;

class TalentsTest : public SaveFixture {
protected:
    TalentsTest() {
        // HEALTH: ten levels, the upgrade from level 5 blocked until stage 7; DAMAGE: ten levels and
        // the nine prices between them (fewer is refused at load). ATTACK_SPEED has no record.
        std::string levels;
        // The entry at index 5 describes the upgrade from level 5 to 6, so a talent at level 4 is
        // still free to go up.
        for (int i = 0; i < 10; ++i)
            levels +=
                std::string(i ? "," : "") + (i == 5 ? R"({"blocked": true, "blockingStage": 7})" : "{}");
        const std::string prices10 = "[1,2,3,4,5,6,7,8,9,10]", prices9 = "[1,2,3,4,5,6,7,8,9]";
        tables["tables/talents"] = R"({"type": "TableTalents", "items": [{"itemId": 0, "progression": [)" +
                                   levels + R"(], "upgradePrices": )" + prices10 +
                                   R"(}, {"itemId": 1, "progression": [)" + levels +
                                   R"(], "upgradePrices": )" + prices9 + "}]}";
        Restart(false);
    }
};

TEST_F(TalentsTest, TheNextUpgradeIsLockedAtOrAboveTheMaximumAndBehindItsStage) {
    struct Case {
        TalentID talent;
        int level, completed;
        bool locked;
        // The blocking stage handed back. It is filled in even when the stage has been reached, as
        // in the case 5, 6, false, 7, and is 0 where no stage applies.
        int stage;
    };
    const Case cases[] = {
        {TalentID::HEALTH, 9, 0, true, 0},   // the maximum of 10 is the next level
        {TalentID::HEALTH, 10, 0, true, 0},  // at the maximum: still locked
        {TalentID::HEALTH, 14, 0, true, 0},  // above it (a shrunk table, a developer option)
        {TalentID::HEALTH, 4, 0, false, 0},  // a free level
        {TalentID::HEALTH, 5, 5, true, 7},   // 5 + 1 < 7
        {TalentID::HEALTH, 5, 6, false, 7},  // 6 + 1 reaches the stage
        {TalentID::DAMAGE, 7, 0, false, 0}, {TalentID::DAMAGE, 5, 0, true, 7},
    };
    Inventory& inventory = StartAndSetUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.talent)) + " at " + std::to_string(c.level));
        inventory.TalentSetLevel(c.talent, c.level);
        // Changed in memory and without a save, which is enough because the lock reads the current
        // value.
        inventory.completion.Value().level = c.completed;
        // Begins at a value no case expects, so a call that leaves the argument untouched fails
        // the check.
        int stage = -1;
        EXPECT_EQ(inventory.TalentUpgradeLocked(c.talent, stage), c.locked);
        EXPECT_EQ(stage, c.stage);
    }
}

TEST_F(TalentsTest, MissingTalentsFailNamingTheTalentAndLeaveTheSaveAlone) {
    Inventory& inventory = StartAndSetUp();
    int stage = 0;
    // A try block in place of EXPECT_THROW, because the text is checked too. FAIL returns from the
    // test, so it cannot land in the catch below.
    try {
        inventory.TalentUpgradeLocked(TalentID::ATTACK_SPEED, stage);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "there are no talent ATTACK_SPEED in table talents!!!!");
    }

    // The list holds talents 0, 1 and 2 in that order, so this removes ATTACK_SPEED.
    inventory.talents.Value().pop_back();
    // Saved before Forget, so that this write is not counted against the failing operations.
    inventory.talents.Save();
    Forget();
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one list.
    for (auto operation : {+[](Inventory& i) { i.TalentGetLevel(TalentID::ATTACK_SPEED); },
                           +[](Inventory& i) { i.TalentSetLevel(TalentID::ATTACK_SPEED, 3); },
                           +[](Inventory& i) { i.TalentIncreaseLevel(TalentID::ATTACK_SPEED); }}) {
        try {
            operation(inventory);
            FAIL();
        } catch (const engine::Exception& e) {
            EXPECT_STREQ(e.what(), "talent ATTACK_SPEED not found in inventory!");
        }
    }
    EXPECT_TRUE(Written().empty());
}

TEST_F(TalentsTest, ASavedLevelBelowZeroKeepsTheUpgradeLockedAndSaysSo) {
    Inventory& inventory = StartAndSetUp();
    // The setter stores the number as given, with no lower bound, so the lock check has to cope
    // with it.
    inventory.TalentSetLevel(TalentID::HEALTH, -3);  // as a damaged save reads
    int stage = -1;
    EXPECT_TRUE(inventory.TalentUpgradeLocked(TalentID::HEALTH, stage));
    // No stage is reported for a negative level: the lock comes from the level itself, not from a
    // blocked entry.
    EXPECT_EQ(stage, 0);
    EXPECT_TRUE(engine::Log::Contains("talent HEALTH has the saved level -3", engine::LogLevel::Error));
}

TEST_F(TalentsTest, LevelsAndVideoCooldownStampsAreKeptPerTalent) {
    Inventory& inventory = StartAndSetUp();
    inventory.TalentIncreaseLevel(TalentID::DAMAGE);
    inventory.TalentIncreaseLevel(TalentID::DAMAGE);
    inventory.TalentSetLevel(TalentID::HEALTH, 3);
    EXPECT_EQ(inventory.TalentGetLevel(TalentID::DAMAGE), 2);
    // HEALTH 3 + DAMAGE 2 + ATTACK_SPEED 0 = 5.
    EXPECT_EQ(inventory.TalentGetSumLevel(), 5);
    // ATTACK_SPEED has an entry although the table has no record of it, so the saved list is not
    // built from the table.
    EXPECT_EQ(Stored("TALENTS"),
              R"({"m_Value":[{"talent":0,"level":3},{"talent":1,"level":2},{"talent":2,"level":0}]})");

    inventory.SetTalentTimestamp(TalentID::DAMAGE, 1600000000);
    EXPECT_EQ(inventory.GetTalentTimestamp(TalentID::DAMAGE), 1600000000);
    // A talent that was never stamped reads as 0.
    EXPECT_EQ(inventory.GetTalentTimestamp(TalentID::HEALTH), 0);

    // Written even when no entry has the talent.
    inventory.talentsCooldowns.Value().clear();
    Forget();
    // Unlike TalentSetLevel, this neither throws nor adds an entry for a missing talent; the stamp
    // is lost and the empty list is written.
    inventory.SetTalentTimestamp(TalentID::HEALTH, 5);
    EXPECT_EQ(Written(), (std::vector<std::string>{"TALENTS_COOLDOWNS"}));
    EXPECT_EQ(Stored("TALENTS_COOLDOWNS"), R"({"m_Value":[]})");
}

}  // namespace
