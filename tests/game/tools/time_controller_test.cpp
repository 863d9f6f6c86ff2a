/*
 * Steps frames with keys held down and checks how the time scale moves by 0.1 a frame, the
 * difference the fixture gives the controller.
 */
#include "game/tools/time_controller.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/assets/engine_types.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/game_types.h"
#include "game/core/utility/time_manager.h"
#include "tests/support/app_fixture.h"

namespace {

class TimeControllerTest : public AppFixture {
protected:
    TimeControllerTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        TimeManager::Instance()->Reset();
        control = MakeObject("time")->AddComponent<TimeController>();
        control->difference = 0.1f;
    }
    // The keys are only queued here, so a change shows after the next Step, and a key stays down
    // until it is queued again as up.
    void Hold(std::initializer_list<engine::KeyCode> keys, bool down) {
        for (engine::KeyCode key : keys) engine::Input::QueueKey(key, down);
    }

    TimeController* control = nullptr;
};

TEST_F(TimeControllerTest, ASlowsSSpeedsUpAndDWinsOverBoth) {
    Hold({engine::KeyCode::A}, true);
    Step(3);
    EXPECT_NEAR(engine::Time::timeScale(), 0.7f, 1e-4);
    Hold({engine::KeyCode::A}, false);
    Step(2);
    EXPECT_NEAR(engine::Time::timeScale(), 0.7f, 1e-4) << "the scale stays when the key goes up";

    Hold({engine::KeyCode::S, engine::KeyCode::D}, true);
    Step(4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "D is tested last";
    Hold({engine::KeyCode::D}, false);
    // D left the scale at 1, so five frames of S at 0.1 each give 1.5.
    Step(5);
    EXPECT_NEAR(engine::Time::timeScale(), 1.5f, 1e-4) << "S alone raises it above 1";
}

TEST_F(TimeControllerTest, TheScaleNeverGoesBelowZeroAndTheRegistryKeepsIt) {
    Hold({engine::KeyCode::A}, true);
    // Ten frames would bring 1 down to 0; the other ten show that the scale stops there.
    Step(20);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(control->Scale(), 0);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0)
        << "a request of its own, which the game state's per-frame scale applies";
}

}  // namespace
