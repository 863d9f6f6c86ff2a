/*
 * Runs frames under a fake clock to check the cap on the time step, a third of a second at first.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

namespace {

using engine::Time;

class TimeTest : public AppFixture {};

TEST_F(TimeTest, ALongFrameIsClampedToTheMaximumAndANegativeMaximumIsRefused) {
    // Gives the length of each frame, not a running time.
    app->SetFrameClock([] { return 1.0; });  // a stall of a whole second
    Step();
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 3.0, 1e-7);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-12);

    Time::SetMaximumDeltaTime(0.1f);
    Step();
    EXPECT_NEAR(Time::deltaTime(), 0.1, 1e-7);

    // Refused with a logged error; 0.1 stays in force for the next frame.
    Time::SetMaximumDeltaTime(-0.5f);
    EXPECT_TRUE(engine::Log::Contains("maximumDeltaTime", engine::LogLevel::Error));
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);
    const double before = Time::time();
    Step();
    EXPECT_NEAR(Time::time() - before, 0.1, 1e-7);
}

}  // namespace
