/*
 * Drives one fill meter through hits, kills, freezes and spends, and compares its two levels:
 * `nextFill`, the target that a call moves at once, and `fill`, the shown level that follows over
 * the next frames. Hits count only on a meter that has been unfrozen and while a superpower is
 * selected in the shared save, so the fixture arranges both before a test begins. Stepping whole
 * frames then shows which changes run on unscaled time and which on game time.
 */
#include "game/abilities/super_punch_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using Orvik::RuntimeFlow::SuperPunchMeter;
using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;

// A meter on an object of its own over a save that selected a superpower; the fill booster's
// level 1 is worth 50 %.
class SuperPunchMeterTest : public save_test::SaveFixture {
protected:
    SuperPunchMeterTest() {
        tables["tables/boosters"] = R"({"type": "TableBoosters", "items": [
            {"itemId": "SUPERPOWER_FILL", "progression": [0, 50, 50, 50], "fakeProgression": [0, 50, 50, 50]}]})";
        Restart(false);
        // `inventory` has to be set before UseDone and Booster are called, since both write
        // through it.
        inventory = &StartAndSetUp();
        inventory->selectedSuperpower.SetValue(SuperpowerID::DEBRIS);
        UseDone(true);
    }
    // With `done` false the meter is in its first-use mode, where hits alone stop at 0.2 and kills
    // carry it further.
    void UseDone(bool done) {
        inventory->ftueStages.Value().superpowerUse = done;
        inventory->ftueStages.Save();
    }
    // The level picks an entry of `progression`: level 0 adds nothing, level 1 adds 50 %, so a
    // normal hit of 0.1 becomes 0.15.
    void Booster(int level) {
        inventory->boosterStatus.Value().GetItem(Orvik::Data::BoosterData::ItemID::SUPERPOWER_FILL)->level =
            level;
        inventory->boosterStatus.Save();
    }
    // A meter that has started and met its first wave.
    SuperPunchMeter& Meter() {
        // The step lets the component start, which leaves it frozen; UnFreeze has to come after
        // it, or hits would be ignored. Another call overwrites `meter`, so a test that loops
        // destroys the previous object itself.
        meter = MakeObject("hero")->AddComponent<SuperPunchMeter>();
        Step();
        meter->UnFreeze();
        return *meter;
    }
    // Rounds up and adds a frame so that a tween of exactly this length has ended: 1 s gives 60 +
    // 1 = 61 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }

    struct HitCase {
        const char* name;
        int boosterLevel;
        std::vector<std::pair<bool, bool>> hits;  // (critical, finisher)
        float expected;
    };

    Inventory* inventory = nullptr;
    SuperPunchMeter* meter = nullptr;
};

TEST_F(SuperPunchMeterTest, EachHitAddsItsKindsFillRaisedByTheBoosterAndTheShownFillFollowsOnUnscaledTime) {
    const HitCase cases[] = {
        {"three normal", 0, {{false, false}, {false, false}, {false, false}}, 0.3f},
        {"finisher", 0, {{false, true}}, 0.15f},
        {"critical", 0, {{true, false}}, 0.15f},
        {"critical finisher", 0, {{true, true}}, 0.2f},
        {"booster 50", 1, {{false, false}}, 0.15f},
    };
    for (const HitCase& c : cases) {
        Booster(c.boosterLevel);
        SuperPunchMeter& m = Meter();
        engine::Time::SetTimeScale(0);
        for (auto [crit, finisher] : c.hits) m.UpdateMeter(crit, finisher, false);
        // Checked before any frame has passed, because the target must move inside UpdateMeter
        // itself.
        EXPECT_NEAR(m.nextFill, c.expected, 1e-5) << c.name;
        // 2 s per whole meter, whatever the game's time scale.
        StepSeconds(c.expected * 2);
        EXPECT_NEAR(m.fill, c.expected, 1e-5) << c.name;
        engine::Time::SetTimeScale(1);
        // Removed at once so that only one meter exists when the next case starts.
        engine::DestroyImmediate(m.gameObject());
    }
}

TEST_F(SuperPunchMeterTest, BeforeTheFirstSuperPunchKillsPaceTheMeterUntilItIsExactlyFullAndNeverAbove) {
    UseDone(false);
    SuperPunchMeter& m = Meter();
    // Ten normal hits are worth 10 x 0.1 = 1, yet the meter holds at 0.2 until something dies.
    for (int i = 0; i < 10; ++i) m.UpdateMeter(false, false, false);
    EXPECT_NEAR(m.nextFill, 0.2f, 1e-5);
    m.UpdateMeter(false, false, true);
    EXPECT_GE(m.nextFill, 0.25f);
    EXPECT_LE(m.nextFill, 0.4f);
    // Each kill raises the lower bound by 0.25, so the fourth gives 4 x 0.25 = 1.
    for (int kill = 2; kill <= 4; ++kill) m.UpdateMeter(false, false, true);
    EXPECT_FLOAT_EQ(m.nextFill, 1);
    // A fifth kill would put the lower bound at 1.25.
    m.UpdateMeter(false, false, true);
    EXPECT_FLOAT_EQ(m.nextFill, 1);
}

TEST_F(SuperPunchMeterTest,
       APartlyFilledMeterDrainsAfterTwoSecondsOfGameTimeUntilTheNextHitAndAFullOneNever) {
    SuperPunchMeter& m = Meter();
    for (int i = 0; i < 6; ++i) m.UpdateMeter(false, false, false);
    StepSeconds(1.2);  // the fill tween reaches 0.6; idle time runs too
    EXPECT_NEAR(m.fill, 0.6f, 1e-5);
    // About 1.73 s have passed since the last hit, still short of two.
    StepSeconds(0.5);
    EXPECT_NEAR(m.fill, 0.6f, 1e-5) << "still within the idle time";
    StepSeconds(1.5);
    const float reached = m.fill;
    EXPECT_LT(reached, 0.6f);
    EXPECT_GT(reached, 0.3f);
    // The target sinks together with the shown level, so the next hit adds to what is left and not
    // to the old 0.6.
    EXPECT_FLOAT_EQ(m.nextFill, reached);
    m.UpdateMeter(false, false, false);
    EXPECT_NEAR(m.nextFill, reached + 0.1f, 1e-5);
    EXPECT_FALSE(m.depleteTween.IsActive());

    m.fill = m.nextFill = 1;
    // The last hit's fill tween would otherwise go on writing its own lower target over the full
    // meter.
    m.fillTween.Kill();
    StepSeconds(5);
    EXPECT_FLOAT_EQ(m.fill, 1);
}

TEST_F(SuperPunchMeterTest, ASpendRunsTwoUnscaledSecondsEvenAtScaleZeroAndTakesNoHitsMeanwhile) {
    SuperPunchMeter& m = Meter();
    m.fill = m.nextFill = 1;
    engine::Time::SetTimeScale(0);
    m.Empty();
    // A critical finisher would add 0.2, so a target still at 0 proves the hit was dropped.
    m.UpdateMeter(true, true, false);
    EXPECT_FLOAT_EQ(m.nextFill, 0);
    StepSeconds(1);
    EXPECT_GT(m.fill, 0);
    EXPECT_LT(m.fill, 1);
    EXPECT_FALSE(m.interactable);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(m.fill, 0);
    EXPECT_TRUE(m.interactable);
}

TEST_F(SuperPunchMeterTest, AFrozenMeterTakesNoHitsAndDoesNotDrainUntilTheNextWave) {
    SuperPunchMeter& m = Meter();
    for (int i = 0; i < 3; ++i) m.UpdateMeter(false, false, false);
    StepSeconds(0.7);
    m.Freeze();
    m.UpdateMeter(false, false, false);
    // Three times the idle time, so a meter that was not frozen would have drained by now.
    StepSeconds(6);
    EXPECT_NEAR(m.fill, 0.3f, 1e-5);
    m.UnFreeze();
    m.UpdateMeter(false, false, false);
    // 0.3 + 0.1: the hit made while frozen was lost, not saved up for the next wave.
    EXPECT_NEAR(m.nextFill, 0.4f, 1e-5);
}

TEST_F(SuperPunchMeterTest, StartsFromTheCarriedFillFrozenAndIgnoresHitsWithoutASelectedSuperpower) {
    // The carried fill has to be in the save before the component starts and reads it.
    inventory->SetCompletion(3, 0, 0.45f);
    meter = MakeObject("hero")->AddComponent<SuperPunchMeter>();
    Step();
    EXPECT_FLOAT_EQ(meter->fill, 0.45f);
    EXPECT_FALSE(meter->interactable);
    // Unfrozen first, so that the missing superpower is the only reason left for the hit to be
    // ignored.
    meter->UnFreeze();
    inventory->selectedSuperpower.SetValue(SuperpowerID::NONE);
    meter->UpdateMeter(false, false, false);
    EXPECT_FLOAT_EQ(meter->nextFill, 0.45f);
}

}  // namespace
