/*
 * Drives the combo ability with hits and frames and checks the HUD counter and the flying word
 * that it controls. Hit raises the count, which the ability passes on to the counter and, at some
 * combo steps, to the announcer; the constructor wires both into the UI manager before Setup runs.
 * Step moves the tweens, but the combo's own timers move when a test also calls UpdateAbility.
 * Some tests skip the ability and call the counter or the announcer directly, and the last one
 * loads broken combo data.
 */
#include "game/ui/combo_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/combat/character.h"
#include "game/ui/announcer.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityComboCounter;
using Orvik::RuntimeFlow::Character;
using Orvik::UI::Announcer;
using Orvik::UI::ComboCounter;
using ui_test::Composition;

// The shipped combo ability (steps at 10, 20, 30, 50, 100; words at 10, 30, 50), the shipped HUD
// counter and announcer, the manager in the in-game HUD.
class ComboCounterTest : public ui_test::UIFixture {
protected:
    ComboCounterTest() {
        manager = MakeManager();
        manager->currentComposition = Composition::GAME_HUD_MAIN;
        auto* counterCopy =
            engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/combo_counter"));
        hud = counterCopy->GetComponentInChildren<ComboCounter>();
        manager->comboCounter = hud;
        auto* announcerCopy =
            engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/combo_announcer"));
        announcer = announcerCopy->GetComponentInChildren<Announcer>();
        manager->announcer = announcer;
        hero = MakeObject("hero")->AddComponent<Character>();
        combo = engine::Instantiate(engine::Assets::Load<AbilityComboCounter>("abilities/combo_counter"));
        combo->Setup();
        Step();
    }
    // All the hits fall in the same frame, so no time passes between them. Outside the in-game HUD
    // a hit is ignored and the count stays as it was.
    void Hit(int times = 1) {
        for (int i = 0; i < times; ++i) combo->SetCurrentHitsCount(combo->CurrentHitsCount() + 1);
    }
    // Frames of the hero's ability step until the combo is lost; the seconds they took.
    double SecondsUntilLost(double limit) {
        // Each turn steps a frame of 1/60 s before the ability is updated, so t keeps pace with
        // the combo's timers. The limit ends the loop when the combo is not lost.
        double t = 0;
        while (combo->CurrentHitsCount() > 0 && t < limit) {
            Step();
            t += 1.0 / 60;
            combo->UpdateAbility(*hero);
        }
        return t;
    }
    void Updates(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Step();
            combo->UpdateAbility(*hero);
        }
    }
    float Scale() const { return hud->transform()->localScale().x; }

    ui_test::UIManager* manager = nullptr;
    ComboCounter* hud = nullptr;
    Announcer* announcer = nullptr;
    Character* hero = nullptr;
    std::unique_ptr<AbilityComboCounter> combo;
};

TEST_F(ComboCounterTest, HitsCountOnlyInTheInGameHud) {
    manager->currentComposition = Composition::GAME_HUD_FTUE;
    Hit(5);
    EXPECT_EQ(combo->CurrentHitsCount(), 0);
    manager->currentComposition = Composition::GAME_HUD_MAIN;
    Hit();
    EXPECT_EQ(combo->CurrentHitsCount(), 1);
}

TEST_F(ComboCounterTest, TheFourthHitShowsTheCounterWithFourAndLaterHitsUpdateIt) {
    Hit(3);
    // Three hits leave even the text alone: it still reads 0, and the fourth hit then writes 4 and
    // not 1.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_EQ(hud->counter->text(), "0");
    Hit();
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(hud->counter->text(), "4");
    Hit();
    EXPECT_EQ(hud->counter->text(), "5");
}

TEST_F(ComboCounterTest, ACombosIsLostTwoSecondsAfterTheLaterOfItsLastHitAndTheGraceEnd) {
    // Six hits at once: the grace runs 2 s, then 2 s without a hit.
    Hit(6);
    EXPECT_NEAR(SecondsUntilLost(10), 4.0, 0.05);
    // Hits until 3 s in, past the grace: lost 2 s after the last one.
    Hit();
    Updates(1.5);
    Hit();
    Updates(1.5);
    // Hits at 0, 1.5 and 3 s: the grace ended at 2 s, so the last hit is the later of the two and
    // the combo goes at 5 s.
    Hit();
    EXPECT_NEAR(SecondsUntilLost(10), 2.0, 0.05);
    EXPECT_TRUE(hud->HideRunning() || Scale() == 0);
}

TEST_F(ComboCounterTest, ACombosSurvivesAWaveEndAndTheNextWaveGivesItAFreshGrace) {
    Hit(8);
    // Uses up the 2 s of grace and 0.5 s of the 2 s discard time.
    Updates(2.5);
    combo->EndWave(*hero);
    // Longer than the 1.5 s left, so the combo would be lost if its time ran between waves.
    Updates(5);
    EXPECT_EQ(combo->CurrentHitsCount(), 8);
    combo->BeginWave(*hero);
    // A new grace of 2 s, then the 1.5 s left of the discard time already run.
    EXPECT_NEAR(SecondsUntilLost(10), 3.5, 0.05);
}

TEST_F(ComboCounterTest, AStepGrowsTheFontShiftsTheColoursAndFliesItsWordOnlyAtItsOwnCount) {
    Hit(9);
    const float start = hud->counter->fontSize();
    EXPECT_FALSE(announcer->GetComponentInParent<engine::Canvas>()->enabled());
    Hit();
    EXPECT_EQ(combo->CountCombo(), 1);
    // One step closes a fifth of the gap to 150: from a size of 100 it would reach 110.
    EXPECT_FLOAT_EQ(hud->counter->fontSize(), start + (150 - start) / 5);
    EXPECT_TRUE(hud->colorTween.IsActive());
    EXPECT_TRUE(announcer->GetComponentInParent<engine::Canvas>()->enabled());
    EXPECT_EQ(announcer->text->text(), "NICE");
    StepSeconds(0.6);
    EXPECT_EQ(hud->counter->colorGradient(), combo->progression[0].gradient);
    // Makes 19 hits, one short of the step at 20, so the font size and the step count must stay.
    Hit(9);
    EXPECT_FLOAT_EQ(hud->counter->fontSize(), start + (150 - start) / 5);
    EXPECT_EQ(combo->CountCombo(), 1);
    StepSeconds(1.9);
    EXPECT_FALSE(announcer->GetComponentInParent<engine::Canvas>()->enabled())
        << "the word is done after 1.8 s";
    EXPECT_FLOAT_EQ(announcer->transform()->localScale().x, 0);
}

TEST_F(ComboCounterTest, SetupHidesTheCounterAndStartsThePunchAgain) {
    Hit(6);
    StepSeconds(0.4);
    EXPECT_GT(hud->currentPunch, 0);
    // The count and the punch are reset inside the call, while the scale needs frames to get to 0.
    combo->Setup();
    EXPECT_EQ(combo->CurrentHitsCount(), 0);
    EXPECT_FLOAT_EQ(hud->currentPunch, 0);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(ComboCounterTest, ThePunchGrowsByItsStepUpToTheLastStepsCountAndThenStays) {
    const float step = hud->punchMax / 100;
    EXPECT_FLOAT_EQ(hud->punchStep, step);
    // 100 is the count of the last combo step, so 100 calls of one punchStep each add up to
    // punchMax.
    for (int value = 1; value <= 100; ++value) hud->UpdateCounter(value, 100);
    EXPECT_NEAR(hud->currentPunch, hud->punchMax, 1e-4);
    hud->UpdateCounter(101, 100);
    EXPECT_NEAR(hud->currentPunch, hud->punchMax, 1e-4);
    hud->Reset();
    // The punch grows by one step per call, whatever the value: 5 adds one step, not five.
    hud->UpdateCounter(5, 100);
    EXPECT_FLOAT_EQ(hud->currentPunch, step);
}

TEST_F(ComboCounterTest, FiveFontStepsReachTheLargestSizeAndFurtherStepsStayThere) {
    for (int i = 0; i < 5; ++i) hud->IncreaseTextSize();
    EXPECT_FLOAT_EQ(hud->counter->fontSize(), 150);
    hud->IncreaseTextSize();
    EXPECT_FLOAT_EQ(hud->counter->fontSize(), 150);
}

TEST_F(ComboCounterTest, AShowDuringAHideFirstGivesBackTheStartLook) {
    const float size = hud->counter->fontSize();
    const engine::VertexGradient start = hud->counter->colorGradient();
    hud->Show();
    StepSeconds(0.4);
    hud->IncreaseTextSize();
    hud->SetGradient(combo->progression[3].gradient);
    hud->Hide();
    // One frame puts the hide under way without ending it. The Show after it has to restore size
    // and colours at once, as no frame runs before the checks.
    Step();
    hud->Show();
    EXPECT_FLOAT_EQ(hud->counter->fontSize(), size);
    EXPECT_EQ(hud->counter->colorGradient(), start);
    EXPECT_EQ(hud->combo->colorGradient(), start);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ComboCounterTest, AGradientChangeDuringAFadeLandsOnThePreviousTargetFirst) {
    const auto& yellow = combo->progression[1].gradient;
    const auto& red = combo->progression[3].gradient;
    hud->SetGradient(yellow);
    StepSeconds(0.1);
    // Cuts into the first fade. The colour jumps to yellow within the call, so the new fade starts
    // from a full gradient and not from a mix.
    hud->SetGradient(red);
    EXPECT_EQ(hud->counter->colorGradient(), yellow);
    StepSeconds(0.6);
    EXPECT_EQ(hud->counter->colorGradient(), red);
}

TEST_F(ComboCounterTest, ASecondWordCutsTheFirstShortFromItsStartPlace) {
    auto* rect = announcer->rectTransform.get();
    const engine::Vector2 start = rect->anchoredPosition();
    announcer->Fly();
    StepSeconds(0.7);
    // Stands for a word caught away from its place. Fly has to put it back, or the drift would add
    // up with each cut.
    rect->SetAnchoredPosition(start + engine::Vector2{50, 50});
    announcer->Fly();
    EXPECT_EQ(rect->anchoredPosition(), start);
    EXPECT_TRUE(announcer->GetComponentInParent<engine::Canvas>()->enabled());
    StepSeconds(1.0);
    EXPECT_TRUE(announcer->GetComponentInParent<engine::Canvas>()->enabled())
        << "the second fly runs its whole 1.8 s";
    // Ends 1.9 s after the second Fly, just past its 1.8 s.
    StepSeconds(0.9);
    EXPECT_FALSE(announcer->GetComponentInParent<engine::Canvas>()->enabled());
}

TEST_F(ComboCounterTest, ComboDataWithoutRisingStepsOrAPositiveLastStepIsRefusedNamingTheFile) {
    struct Case {
        const char* name;
        const char* progression;
        const char* message;
    } cases[] = {
        {"no_steps", "[]", "no steps"},
        {"zero_last", R"([{"hitsCount": 0}])", "must be above 0"},
        {"falling", R"([{"hitsCount": 10}, {"hitsCount": 5}])", "does not rise"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/combo_") + c.name;
        Write(path + ".json",
              std::string(R"({"type": "AbilityComboCounter", "progression": )") + c.progression + "}");
        try {
            engine::Assets::Load<AbilityComboCounter>(path);
            // Reached when the load throws nothing. An exception of an unrelated type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
