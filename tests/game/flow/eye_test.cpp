#include "game/flow/eye.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/core/time_manager.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Vector3;

class EyeTest : public AppFixture {
protected:
    Eye& eye = *Eye::Instance();
    // A shake that holds one offset for as long as it runs.
    static void Hold(Shake& s, float x, float y) {
        s._forceShake = true;
        s._shakeDuration = 1;
        s._shakeCurveX = engine::AnimationCurve::Constant(0, 1, x);
        s._shakeCurveY = engine::AnimationCurve::Constant(0, 1, y);
        s.DoShake(1);
    }
    static void Near(const Vector3& got, const Vector3& want) {
        EXPECT_NEAR(engine::Distance(got, want), 0, 1e-5f) << got.x << ", " << got.y << ", " << got.z;
    }
};

TEST_F(EyeTest, ItsSetUpPutsTheRigIntoTheTimeScaleRegistryAtOne) {
    TimeManager* times = TimeManager::Instance();
    EXPECT_EQ(eye.gameObject()->name(), "[Eye]");
    EXPECT_FLOAT_EQ(times->TimeScale(), 1);
    times->RemoveOwner(&eye);
    EXPECT_FLOAT_EQ(times->TimeScale(), 0);  // it was the only request
}

TEST_F(EyeTest, GetShakeGivesTheLongestOffsetAndOnATieTheEarlierEntry) {
    struct Case {
        std::vector<Vector3> offsets;
        int winner;  // -1: none
    };
    const std::vector<Case> cases = {
        {{}, -1},
        {{{0.2f, 0, 0}, {0, 0.3f, 0}}, 1},
        {{{0, 0.3f, 0}, {0.2f, 0, 0}}, 0},
        {{{0, 0.3f, 0}, {0, 0, -0.3f}}, 0},
        {{{0, 0, 0}, {-0.3f, 0, 0}, {0.3f, 0, 0}}, 1},
        {{{0, 0, 0}}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Shake> held(cases[i].offsets.size());
        eye.shakes.clear();
        for (size_t k = 0; k < held.size(); ++k) {
            held[k].Position = cases[i].offsets[k];
            eye.shakes.push_back(&held[k]);
        }
        const Vector3 want = cases[i].winner < 0 ? Vector3(0, 0, 0) : cases[i].offsets[cases[i].winner];
        EXPECT_EQ(eye.GetShake(), want);
        eye.shakes.clear();
    }
}

TEST_F(EyeTest, TheCameraMovesByTheLargestRunningShakeOnlyNeverByTheirSum) {
    engine::GameObject* hero = MakeObject("hero");
    hero->transform()->SetPosition({10, 0, 0});
    eye.Track(hero->transform());
    Step();
    Near(eye.transform()->position(), {10, 0, 0});

    Shake small, large;
    Hold(small, 0.2f, 0);
    Hold(large, 0, 0.3f);
    Step();
    Near(eye.transform()->position(), {10, 0.3f, 0});
    Step(70);  // both ended
    EXPECT_TRUE(eye.shakes.empty());
    Near(eye.transform()->position(), {10, 0, 0});
}

TEST_F(EyeTest, AProxyStartsAtTheCamerasPoseAndIsFollowedInsteadOfTheTargetWhileItLives) {
    const engine::Quaternion tilt = engine::Euler(10, 0, 0);
    eye.transform()->SetPositionAndRotation({1, 2, 3}, tilt);
    engine::GameObject* hero = MakeObject("hero");
    hero->transform()->SetPosition({10, 0, 0});
    eye.Track(hero->transform());

    engine::Transform* proxy = eye.BeginProxy();
    EXPECT_EQ(proxy->gameObject()->name(), "[Eye Proxy]");
    EXPECT_EQ(eye.Proxy(), proxy);
    Near(proxy->position(), {1, 2, 3});
    proxy->SetPosition({4, 5, 6});
    Shake s;
    Hold(s, 0.5f, 0);
    Step();
    Near(eye.transform()->position(), {4.5f, 5, 6});  // the shake counts on the proxy too
    EXPECT_NEAR(std::abs(glm::dot(eye.transform()->rotation(), tilt)), 1, 1e-5f);

    engine::DestroyImmediate(proxy->gameObject());
    Step();
    Near(eye.transform()->position(), {10.5f, 0, 0});
}

}  // namespace
