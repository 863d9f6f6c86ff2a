#include "game/core/shake.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "game/flow/eye.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::AnimationCurve;

// A component that carries a shake, as the rig and the abilities do.
class ShakeHolder : public engine::Behaviour {
public:
    Shake shake;
};

class ShakeTest : public AppFixture {
protected:
    ShakeTest() {
        // Real time is the frame clock's: 1 s in exact steps, well past the start-up window.
        app->SetFrameTime(0.25);
        Step(4);
    }
    void Advance(double seconds, int frames = 1) {
        app->SetFrameTime(seconds / frames);
        Step(frames);
    }
    static Shake Made(bool forced = false) {
        Shake s;
        s._forceShake = forced;
        s._shakeCurveX = AnimationCurve::Linear(0, 0, 1, 1);
        return s;
    }
    static bool Listed(const Shake& s) {
        const auto& list = Eye::Instance()->shakes;
        return std::count(list.begin(), list.end(), &s) == 1;
    }
};

TEST_F(ShakeTest, ASecondShakeInsideTheRealTimeWindowIsDroppedUnlessForcedAndAForcedOneMovesTheStamp) {
    struct Case {
        bool firstForced;
        bool secondForced;
        double gap;  // real seconds
        bool secondRuns;
    };
    const Case cases[] = {
        // First, at 1 s: 1.1 s less 1 s must read as at least 0.1 in the stamp's float.
        {false, false, 0.1, true}, {false, false, 0.05, false},
        {false, true, 0.05, true}, {true, false, 0.05, false},  // the forced first shake still set the stamp
        {true, true, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first forced " << c.firstForced << ", second forced "
                                        << c.secondForced << ", gap " << c.gap);
        Shake first = Made(c.firstForced), second = Made(c.secondForced);
        first.DoShake(1);
        EXPECT_TRUE(first.IsPlaying());
        if (c.gap > 0) Advance(c.gap);
        second.DoShake(1);
        EXPECT_EQ(second.IsPlaying(), c.secondRuns);
        EXPECT_EQ(Listed(second), c.secondRuns);
        Advance(0.5, 10);  // out of every window, both done
        EXPECT_TRUE(Eye::Instance()->shakes.empty());
    }
}

TEST_F(ShakeTest, TheWindowCountsRealTimeSoSlowMotionDoesNotWidenIt) {
    engine::Time::SetTimeScale(0.1f);
    Step();  // the scale applies from the next frame
    Shake first = Made(), second = Made();
    first.DoShake(1);
    Advance(0.1, 2);  // 0.01 s of game time
    second.DoShake(1);
    EXPECT_TRUE(second.IsPlaying());
}

// A fresh application: real time starts at 0 and so does the stamp.
class ShakeAtStartUpTest : public AppFixture {};

TEST_F(ShakeAtStartUpTest, TheFirstShakeInsideTheWindowAfterStartUpIsDropped) {
    Shake s;
    s.DoShake(1);
    EXPECT_FALSE(s.IsPlaying());
    app->SetFrameTime(0.05);
    Step();
    s.DoShake(1);
    EXPECT_FALSE(s.IsPlaying());
    Step(2);
    s.DoShake(1);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(ShakeTest, FiredAgainWhileRunningItStandsOnceRestartsWithTheNewForceAndLeavesWhenTheLastRunEnds) {
    Shake s = Made();
    s._shakeForce = 0.5f;
    s.DoShake(1);
    Advance(0.1, 2);
    EXPECT_GT(s.Position.x, 0);
    s.DoShake(4);
    EXPECT_EQ(Eye::Instance()->shakes.size(), 1u);
    Advance(0.15, 3);  // the first run would have ended by now
    EXPECT_TRUE(Listed(s));
    Advance(0.1, 2);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Eye::Instance()->shakes.empty());
    // The last offset stays: the curves at 1, times force and _shakeForce.
    EXPECT_FLOAT_EQ(s.Position.x, 1 * 4 * 0.5f);
    EXPECT_FLOAT_EQ(s.Position.y, 0);  // a curve without keys is 0
}

TEST_F(ShakeTest, AShakeThatGoesWhileRunningLeavesTheRigsList) {
    auto* holder = MakeObject("holder")->AddComponent<ShakeHolder>();
    holder->shake = Made();
    holder->shake.DoShake(1);
    EXPECT_TRUE(Listed(holder->shake));
    engine::DestroyImmediate(holder->gameObject());
    Step(20);
    EXPECT_TRUE(Eye::Instance()->shakes.empty());
}

TEST_F(ShakeTest, ACopyTakesTheSettingsButNotTheRun) {
    Shake s = Made();
    s._shakeDuration = 0.4f;
    s.DoShake(1);
    Shake copy = s;
    EXPECT_FLOAT_EQ(copy._shakeDuration, 0.4f);
    EXPECT_EQ(copy._shakeCurveX, s._shakeCurveX);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FALSE(Listed(copy));
    EXPECT_TRUE(s.IsPlaying());
}

}  // namespace
