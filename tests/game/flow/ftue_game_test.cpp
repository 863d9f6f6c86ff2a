/*
 * Plays the first session's tutorial fight frame by frame and checks how enemies, taps and the
 * time scale act on each other. Most tests open with Fight, which installs the tutorial and starts
 * a wave, then place foes with MakeFoe, where a positive x is the right side and a negative one
 * the left. A reachable foe makes the controls demand a direction, and DirectionChange with that
 * direction is the tap that clears it. Wind-up and strike states meanwhile change the requested
 * time scale that Request reads. Waits on that scale use StepReal, because the scaled clock may
 * stand still.
 */
#include "game/flow/ftue_game.h"

#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/world.h"
#include "game/ui/composition.h"
#include "tests/game/flow/tutorial_fixture.h"

namespace {

using Orvik::RuntimeFlow::FTUEGame;

// The location, the controls and the stepping helpers come from the base fixture; this class adds
// only the way into a running fight.
class FTUEGameTest : public TutorialFixture {
protected:
    // A first session's fight: the tutorial installed, a wave running.
    void Fight() {
        // The tutorial component exists only once Start has run the node, so the lookup has to
        // follow it. The function must return void, since ASSERT_NE leaves it with a plain return.
        Start(0, FTUEState::FIRST_SESSION);
        game = engine::FindObjectOfType<FTUEGame>();
        ASSERT_NE(game, nullptr);
        location->SetIsWaveActive(true);
    }
    // Borrowed from the scene and null until Fight has run. Each Fight looks it up again, because
    // a new Start brings a new tutorial.
    FTUEGame* game = nullptr;
};

// Installing depends on the completed count and the firstTutorial flag: 0 or 1 completed with the
// flag unset installs, while 2 completed or a set flag does not. The exit depends on the state
// alone, as the fifth row shows: nothing is installed there, yet FIRST_SESSION still leads to
// "fight".
TEST_F(FTUEGameTest, TheNodeInstallsTheTutorialOnlyWhileTheFirstFightIsDueAndLeadsOnByTheState) {
    const struct {
        int completed;
        FTUEState state;
        bool firstTutorial;
        bool installed;
        const char* exit;
    } cases[] = {
        {0, FTUEState::FIRST_SESSION, false, true, "fight"},  {0, FTUEState::NONE, false, true, "normal"},
        {1, FTUEState::NONE, false, true, "normal"},          {2, FTUEState::NONE, false, false, "normal"},
        {2, FTUEState::FIRST_SESSION, false, false, "fight"}, {0, FTUEState::NONE, true, false, "normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "completed " << c.completed << ", first tutorial "
                                        << c.firstTutorial << ", exit " << c.exit);
        Start(c.completed, c.state, c.firstTutorial);
        // Exactly one arrival: the node must pass the flow on whether or not it installs anything,
        // and must not pass it on twice.
        EXPECT_EQ(Probe(*location, c.exit).arrivals.size(), 1u);
        FTUEGame* game = engine::FindObjectOfType<FTUEGame>();
        ASSERT_EQ(game != nullptr, c.installed);
        // The remaining checks need the component, so the rows that install nothing end here.
        if (!game) continue;
        EXPECT_EQ(game->gameObject()->name(), "[FTUE]");
        EXPECT_EQ(game->transform()->parent(), location->World()->transform()) << "it goes with the street";
        // Only a first session hides the tap panels until a prompt shows one.
        const bool shown = c.state != FTUEState::FIRST_SESSION;
        EXPECT_EQ(Shown(controls->leftPanel), shown);
        EXPECT_EQ(Shown(controls->rightPanel), shown);
    }
}

TEST_F(FTUEGameTest, AReachableEnemyPromptsItsSideAndShowsOnlyThatPanelOnlyDuringAWave) {
    Fight();
    // Fight has just opened the wave. It is closed before the foe exists, so no frame sees a
    // reachable foe and a wave together.
    location->SetIsWaveActive(false);
    Enemy* right = MakeFoe(2);
    Step(5);
    EXPECT_EQ(controls->wantedDirection, V(0, 0)) << "between waves nothing happens";
    EXPECT_EQ(LineOf("LogToAmp Ftue_start"), -1);

    location->SetIsWaveActive(true);
    Step();
    EXPECT_EQ(game->rightEnemy.get(), right);
    EXPECT_TRUE(game->wasIndicationRight);
    EXPECT_EQ(controls->wantedDirection, V(1, 0));
    EXPECT_TRUE(Shown(controls->rightPanel));
    EXPECT_FALSE(Shown(controls->leftPanel));
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToAmp Ftue_start"), -1);
    Step(30);
    // The second search begins one line after the first hit, so -1 means there is no further line.
    EXPECT_EQ(LineOf("Ftue_start", LineOf("Ftue_start") + 1), -1) << "the start is sent once";

    // A partner that walks in too far away to reach is no prompt.
    Enemy* left = MakeFoe(-20);
    Step(5);
    // Noticing a partner and prompting its side are separate steps: at x = -20 the handle is
    // already set while the indication flag stays off.
    EXPECT_EQ(game->leftEnemy.get(), left);
    EXPECT_FALSE(game->wasIndicationLeft);
}

// The requested scale goes from 1 to about 0.2 on the wind-up, to 0 on the strike, and back to 1
// after the tap. The states are set by hand so that each phase lasts as long as its check needs.
TEST_F(FTUEGameTest, AWindUpSlowsTheGameAStrikeBeforeTheTapStopsItAndTheTapBringsItBackInHalfASecond) {
    Fight();
    Enemy* right = MakeFoe(2);
    Step();
    ASSERT_EQ(controls->wantedDirection, V(1, 0));

    SetState(right, State::Charge);
    // Half of the 0.3 second slow-down. A straight ramp from 1 to 0.2 would stand at 0.6 here, and
    // the wide bounds leave room for easing.
    StepReal(0.15);
    const float early = Request();
    EXPECT_LT(early, 0.9f);
    EXPECT_GT(early, 0.3f);
    StepReal(1);
    EXPECT_NEAR(Request(), 0.2f, 0.02f);

    // The last slow-down runs out within its 0.3 real seconds, then the strike stands still.
    SetState(right, State::Attack);
    StepReal(0.35);
    EXPECT_FLOAT_EQ(Request(), 0);
    // The request must also reach the engine's clock, not just the tutorial's own value.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    StepReal(1);
    EXPECT_FLOAT_EQ(Request(), 0) << "until the tap";

    controls->DirectionChange({1, 0});
    // Checked without a step in between: the tap is handled inside the DirectionChange call.
    EXPECT_TRUE(game->rightFirstAttackFinished);
    EXPECT_EQ(controls->wantedDirection, V(0, 0));
    StepReal(0.25);
    EXPECT_GT(Request(), 0.2f);
    EXPECT_LT(Request(), 0.8f);
    // With the 0.25 seconds before, this makes 0.52, just past the half second the way back may
    // take.
    StepReal(0.27);
    EXPECT_FLOAT_EQ(Request(), 1);

    // Once tapped, that side's wind-ups no longer slow the game.
    SetState(right, State::Charge);
    StepReal(0.5);
    EXPECT_FLOAT_EQ(Request(), 1);
}

// No enemy exists when the tap comes, so it has to be remembered by side. The later wind-up and
// strike on the left must then leave the scale at 1.
TEST_F(FTUEGameTest, ATapBeforeAnyPromptCountsAsThatSidesFirstTap) {
    Fight();
    controls->DirectionChange({-1, 0});
    Enemy* left = MakeFoe(-20, State::Move);
    Step();
    SetState(left, State::Charge);
    StepReal(0.5);
    SetState(left, State::Attack);
    StepReal(0.5);
    EXPECT_FLOAT_EQ(Request(), 1);
}

// The controls hold one demand at a time. While the right one stands, the left foe is noticed but
// gets no prompt, and its strike may only slow the game, as the player has not yet been shown the
// tap that would release it.
TEST_F(FTUEGameTest, TheSecondSideWaitsForItsPromptSlowedButNeverStandingStill) {
    Fight();
    Enemy* right = MakeFoe(2);
    Step();
    ASSERT_EQ(controls->wantedDirection, V(1, 0));

    Enemy* left = MakeFoe(-2);
    Step(3);
    EXPECT_EQ(game->leftEnemy.get(), left);
    EXPECT_FALSE(game->wasIndicationLeft) << "the controls hold the right side's demand";
    EXPECT_EQ(LineOf("no please"), -1) << "no refused highlight";
    EXPECT_FALSE(Shown(controls->leftPanel));

    SetState(left, State::Charge);
    StepReal(0.5);
    SetState(left, State::Attack);
    StepReal(0.5);
    EXPECT_FLOAT_EQ(Request(), 0.2f) << "its prompt is not up: slowed, not stopped";

    // The right tap frees the controls: the left prompt follows on the next frame.
    controls->DirectionChange({1, 0});
    Step();
    EXPECT_TRUE(game->wasIndicationLeft);
    EXPECT_EQ(controls->wantedDirection, V(-1, 0));
    EXPECT_TRUE(Shown(controls->leftPanel));
    // The left foe is still in its strike, so the prompt alone is enough to take the scale from
    // 0.2 to 0.
    StepReal(0.6);
    EXPECT_FLOAT_EQ(Request(), 0) << "now the way out shows";
    (void)right;
}

TEST_F(FTUEGameTest, AHitPartnersSideIsPromptedAgainAfterTheTimeOut) {
    Fight();
    Enemy* right = MakeFoe(2);
    Step();
    ASSERT_TRUE(game->wasIndicationRight);
    // 300 frames are 5 seconds at 60 frames a second, time in which a countdown could show itself.
    Step(300);
    EXPECT_TRUE(game->wasIndicationRight) << "no countdown runs before a hit";

    // Only the damage event is raised, so the partner stays in place for the second prompt.
    right->OnDamage.Invoke();
    EXPECT_FLOAT_EQ(game->rightTimeOut, FTUEGame::timeOut());
    const double hit = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return !game->wasIndicationRight; }, 600));
    // The flag is read once a frame, hence a tolerance of two frames.
    EXPECT_NEAR(engine::Time::time() - hit, FTUEGame::timeOut(), 2.0 / 60);
    Step();
    EXPECT_TRUE(game->wasIndicationRight) << "prompted again as soon as the attack is possible";
    EXPECT_EQ(controls->wantedDirection, V(1, 0));
}

TEST_F(FTUEGameTest, BothPartnersDeadSaveTheStageOnceAtTheNextFrameOfAWave) {
    Fight();
    Enemy* right = MakeFoe(2);
    Enemy* left = MakeFoe(-2);
    Step();
    int saves = 0;
    // Subscribed after the setup, so only changes from here on count. A second save within the 120
    // frames below would make it 2.
    auto counted = Inventory::Instance()->ftueStages.OnChange.Subscribe([&](const auto&) { ++saves; });
    right->SetIsDead(true);
    Step(3);
    EXPECT_FALSE(Inventory::Instance()->ftueStages.Value().firstTutorial) << "one side is not enough";

    left->SetIsDead(true);
    location->SetIsWaveActive(false);
    Step(3);
    EXPECT_FALSE(Inventory::Instance()->ftueStages.Value().firstTutorial) << "only during a wave";
    location->SetIsWaveActive(true);
    Step();
    EXPECT_TRUE(Inventory::Instance()->ftueStages.Value().firstTutorial);
    Step(120);
    EXPECT_EQ(saves, 1) << "saved once, not on every frame of every wave";
}

// The road a player takes: the finger points into the prompted half, and a press there, through
// the blackout that dims the screen, lands the tap; the other half stays shut.
TEST_F(FTUEGameTest, APressWhereTheFingerPointsLandsThroughTheBlackoutAndTheOtherHalfIsSwallowed) {
    // Each pass calls Fight again, so the second side starts with no tap remembered from the
    // first.
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        Fight();
        // The fight's screens, as the level's graph shows them after the tutorial node.
        Orvik::UI::UIManager::Instance()->GoToComposition(Orvik::UI::Composition::GAME_HUD_FTUE);
        StepReal(1);
        MakeFoe(2.0f * side);
        Step();
        ASSERT_EQ(controls->wantedDirection, V(side, 0));
        FTUEUtility* overlay = engine::FindObjectOfType<FTUEUtility>();
        ASSERT_TRUE(overlay && overlay->isTapActive());
        StepReal(0.5);  // the blackout is up
        const auto corners = engine::RectTransform::Of(*overlay->_tapRoot->gameObject())->GetWorldCorners();
        const float width = static_cast<float>(engine::Screen::width());
        const float fingerX = (corners[0].x + corners[2].x) / 2;
        EXPECT_EQ(fingerX > width / 2, side > 0) << "the finger points into the prompted half";

        // Began and Ended get a frame each, so that the press and the release are seen as separate
        // events.
        auto press = [this](float x) {
            const engine::Vector2 at{x, engine::Screen::height() / 2.0f};
            engine::Input::QueueTouch(0, engine::TouchPhase::Began, at);
            Step();
            engine::Input::QueueTouch(0, engine::TouchPhase::Ended, at);
            Step();
        };
        // The middle of the half that is not prompted: on a width of 1000, the right prompt is
        // pressed at 250 and the left one at 750.
        press(width / 2 - side * width / 4);
        EXPECT_EQ(controls->wantedDirection, V(side, 0)) << "the other half is swallowed";
        press(fingerX);
        EXPECT_EQ(controls->wantedDirection, V(0, 0));
        EXPECT_TRUE(side > 0 ? game->rightFirstAttackFinished : game->leftFirstAttackFinished);
    }
}

}  // namespace
