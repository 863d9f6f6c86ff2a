/*
 * Checks the progress the inventory keeps: seconds spent in a level and in the game, the
 * completion and tutorial records, and which announcers were shown. Time is measured from a start
 * stamp to the manual clock's present time, and a stamp of 0 means that no measurement is running.
 * Banking adds the elapsed seconds to a saved total, so a quit, played here by Restart(true),
 * loses nothing already banked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::kNow;
using save_test::SaveFixture;
using Strings = std::vector<std::string>;

class ProgressTest : public SaveFixture {};

TEST_F(ProgressTest, LevelTimeAddsUpTheStretchesPlayedAcrossQuitsAndRestarts) {
    // A pointer rather than a reference, because each Restart tears the game down and the
    // inventory must be fetched anew.
    Inventory* inventory = &StartAndSetUp();
    inventory->SetLevelStartTimestamp();  // the level's waves start
    clock->Advance(100);
    // Banks 100 seconds and sets the stamp back to 0, which keeps the hours spent closed out of
    // the level time.
    inventory->SaveCurrentLevelTime();  // the player quits mid-level
    EXPECT_TRUE(engine::Log::Contains("save 100 for level 0"));
    EXPECT_EQ(Stored("levelStartTimestamp"), R"({"m_Value":0})");

    for (int stretch : {50, 30}) {
        clock->Advance(3600);  // closed for an hour
        Restart(true);
        inventory = &StartAndSetUp();
        ASSERT_GT(inventory->levelTime.Value(), 0);
        inventory->SetLevelStartTimestamp();  // resumed at start because a level time is banked
        clock->Advance(stretch);
        // Only the 50 is banked; the 30 is left running, so the total below joins both parts: 100
        // + 50 banked and 30 since the stamp make 180.
        if (stretch == 50) inventory->SaveCurrentLevelTime();
    }
    EXPECT_EQ(inventory->CurrentLevelTime(), 180);

    inventory->ClearLevelTime();
    EXPECT_EQ(Stored("levelTime"), R"({"m_Value":0})");
    EXPECT_EQ(Stored("levelStartTimestamp"), R"({"m_Value":0})");
}

TEST_F(ProgressTest, LevelTimeWithoutARunningMeasurementIsTheBankedTime) {
    Preset("levelTime", R"({"m_Value":40})");
    Inventory& inventory = StartAndSetUp();
    EXPECT_EQ(inventory.CurrentLevelTime(), 40) << "not 40 plus the time since 1970";

    inventory.SetLevelStartTimestamp();
    // The stamp now lies 300 seconds ahead; a negative stretch counts as 0, so the banked 40
    // stands. Going forward 310 leaves a net 10, hence 50.
    clock->Advance(-300);  // the device clock is set back
    EXPECT_EQ(inventory.CurrentLevelTime(), 40);
    clock->Advance(310);
    EXPECT_EQ(inventory.CurrentLevelTime(), 50);
}

TEST_F(ProgressTest, PlayTimeIsBankedFromTheStartStamp) {
    Inventory& inventory = StartAndSetUp();  // stamps the start
    clock->Advance(70);
    inventory.IncreaseTotalSeconds();
    EXPECT_EQ(inventory.totalSecondsInGame.Value(), 70);
    // Banking moves the stamp to the present, so the same 70 seconds cannot be added twice.
    EXPECT_EQ(inventory.startTimestamp.Value(), kNow + 70);

    // A start stamp in the future still adds the absolute difference.
    inventory.startTimestamp.SetValue(kNow + 100);
    inventory.IncreaseTotalSeconds();
    EXPECT_EQ(inventory.totalSecondsInGame.Value(), 100);

    // After a quit cleared the stamp, nothing is banked until a new measurement starts.
    inventory.startTimestamp.SetValue(0);
    inventory.IncreaseTotalSeconds();
    EXPECT_EQ(inventory.totalSecondsInGame.Value(), 100);
    EXPECT_EQ(inventory.startTimestamp.Value(), kNow + 70);
}

TEST_F(ProgressTest, CompletionAndTutorialStagesAreWrittenWhole) {
    Inventory& inventory = StartAndSetUp();
    // Drops the writes made during start-up, so that the list at the end holds only those of the
    // two calls under test.
    Forget();
    inventory.SetCompletion(4, 3, 0.25f);
    EXPECT_EQ(Stored("COMPLETION"),
              R"({"m_Value":{"level":4,"wave":3,"superPunchFill":0.25,"lastUnlockedLocation":0}})");

    inventory.SkipTutorial();
    const Inventory::FTUEStages& s = inventory.ftueStages.Value();
    for (bool done :
         {s.abilityScreenExit, s.abilityScreenSelect, s.abilityButton, s.backdash, s.superpowerButton,
          s.superpowerScreenExit, s.superpowerScreenSelect, s.superpowerUse, s.talentsUpgrade,
          s.laboratoryBuilding, s.laboratoryButton, s.laboratoryKeys, s.laboratoryTokens})
        EXPECT_TRUE(done);
    // Skipping leaves these four stages open.
    for (bool left : {s.firstTutorial, s.abilityLevelToolTip, s.bossLevelToolTip, s.bonusLevelToolTip})
        EXPECT_FALSE(left);
    // All the stages changed by the skip go out in a single write of the whole record.
    EXPECT_EQ(Written(), (Strings{"COMPLETION", "FTUE_STAGES"}));
}

TEST_F(ProgressTest, AnAnnouncerShowsOnceExceptTheBonusOne) {
    using LocationID = Inventory::LocationID;
    Inventory& inventory = StartAndSetUp();
    Forget();
    EXPECT_TRUE(inventory.ShowAnnouncer(LocationID::LOCATION_2));
    EXPECT_FALSE(inventory.ShowAnnouncer(LocationID::LOCATION_2));
    EXPECT_TRUE(inventory.ShowAnnouncer(LocationID::BONUS_LOCATION_0));
    EXPECT_TRUE(inventory.ShowAnnouncer(LocationID::BONUS_LOCATION_0));
    EXPECT_TRUE(Written().empty()) << "remembered in memory only";
}

}  // namespace
