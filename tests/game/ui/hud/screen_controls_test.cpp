/*
 * Checks how touches on the two halves of the screen become direction events, and how a demanded
 * direction filters them. Each press runs through the engine's input and comes back through
 * ScreenControls::OnAction into a list kept by the fixture. While a direction is demanded, only
 * the matching press is accepted by the controls, and it lets the tutorial's frozen time run
 * again.
 */
#include "game/ui/hud/screen_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/utility/time_manager.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::ScreenControls;
using V = engine::Vector2Int;

// The shipped controls on a 1080 x 1920 screen, shown by a manager of their own; every direction
// press is recorded.
class ScreenControlsTest : public UIFixture {
protected:
    ScreenControlsTest() {
        controls = AddTemplate<ScreenControls>("templates/ui/screen_controls");
        manager = MakeManager({{Composition::GAME_HUD_MAIN, {ScreenType::GAME_CONTROLS}}});
        manager->GoToComposition(Composition::GAME_HUD_MAIN);
        StepSeconds(0.5);
        subscription = ScreenControls::OnAction.Subscribe([this](V d) { actions.push_back(d); });
    }
    // Began and Ended each get a frame of their own, so the controls see a full touch. The default
    // y is the middle of the 1920 high screen.
    void Press(float x, float y = 960) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, {x, y});
        Step();
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {x, y});
        Step();
    }

    ScreenControls* controls = nullptr;
    UIManager* manager = nullptr;
    std::vector<V> actions;
    // Declared last, so it is destroyed first, before the list its callback writes to.
    engine::Subscription subscription;
};

TEST_F(ScreenControlsTest, APressOnAHalfIsItsDirectionAndOneInsideBothPanelsActsTwiceLeftFirst) {
    ASSERT_NE(controls, nullptr);
    Press(200);
    Press(900);
    EXPECT_EQ(actions, (std::vector<V>{{-1, 0}, {1, 0}}));
    EXPECT_EQ(controls->lastDirection, V(1, 0));
    // The super-punch button, empty, lets presses through to the panel beneath.
    Press(540 + 10, 0.12f * 1920);
    // x = 550 is just right of the middle at 540, so the press counts as right.
    EXPECT_EQ(actions.back(), V(1, 0));

    actions.clear();
    // The left panel now reaches 0.6 × 1080 = 648, while the right one still starts at 540, so x =
    // 600 lies inside both.
    controls->leftPanel->SetAnchorMax({0.6f, 1});
    Press(600);
    EXPECT_EQ(actions, (std::vector<V>{{-1, 0}, {1, 0}}));
}

TEST_F(ScreenControlsTest,
       ADemandedSideSwallowsTheOtherAndItsPressReleasesTheTutorialScaleInHalfARealSecond) {
    TimeManager& time = *TimeManager::Instance();
    time.SetTimeScale("FTUE", 0);
    engine::Time::SetTimeScale(0);
    controls->HighlightDirection({-1, 0}, false, FTUEType::Attack);
    // A second demand while one is open throws and leaves the first in force.
    EXPECT_THROW(controls->HighlightDirection({1, 0}, false, FTUEType::Attack), engine::Exception);
    EXPECT_EQ(controls->wantedDirection, V(-1, 0));

    Press(900);
    // The event still goes out for the wrong side; what is swallowed is its effect on
    // lastDirection, the demand and the time scale.
    EXPECT_EQ(actions, (std::vector<V>{{1, 0}}));
    EXPECT_EQ(controls->lastDirection, V(0, 0));
    EXPECT_EQ(controls->wantedDirection, V(-1, 0));
    EXPECT_FLOAT_EQ(time.GetTimeScale("FTUE"), 0);

    Press(200);
    EXPECT_EQ(controls->lastDirection, V(-1, 0));
    EXPECT_EQ(controls->wantedDirection, V(0, 0));
    StepSeconds(0.2);
    // 0.2 s of the half second is 0.4 of the way at an even pace; the wide bounds leave room for
    // another curve. The engine's scale is 0, so progress here proves that real time is used.
    const float halfway = time.GetTimeScale("FTUE");
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.8f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(time.GetTimeScale("FTUE"), 1);
}

}  // namespace
}  // namespace ui_test
