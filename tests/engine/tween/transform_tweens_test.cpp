/*
 * Runs transform tweens on real objects in a live application and compares the transforms with
 * values worked out by hand. A tween is made on an object, Step moves the application on by whole
 * frames of 1/60 s, and the transform is read back, so Step(30) stands for half a second. Checks
 * in mid-flight set a linear ease to keep the numbers plain, while checks of the end alone often
 * leave the default ease. Exact comparison is kept for places where a tween must land on its value
 * without rounding, and a tolerance is used elsewhere.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/random.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::AxisConstraint;
using engine::Ease;
using engine::LoopType;
using engine::PathType;
using engine::Quaternion;
using engine::RotateMode;
using engine::Transform;
using engine::TransformTweens;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// The tolerance applies to each axis by itself, not to the distance, so a failure names the axis
// that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same orientation (q and -q are one rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so eps is
    // not in degrees. The default 1e-4 lets through about 1.6 degrees, and 1e-3 about 5.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, eps);
}

class TransformTweensTest : public AppFixture {
protected:
    Transform* Make(const std::string& name = "t") { return MakeObject(name)->transform(); }
};

TEST_F(TransformTweensTest, CatmullRomPathPassesThroughEveryPointAtItsShareOfTheLength) {
    // The straight distances between neighbours are about 2.2, 4.1 and 3.7, so the points do not
    // sit at thirds of the path. Only FractionAt can tell where along the length each one lies.
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 0}, {4, -1, 3}, {6, 0, 0}};
    engine::TweenPath path(points, PathType::CatmullRom, 10);
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(path.At(path.FractionAt(i)), points[i], 1e-5f);
    // Curved: the middle of the second segment leaves the straight line between its points.
    const float mid = (path.FractionAt(1) + path.FractionAt(2)) / 2;
    // The chord's middle is (3, 0, 1.5). A path of straight lines would pass through it at this
    // fraction and fail the 0.05 bound below.
    const Vector3 chordMid = (points[1] + points[2]) * 0.5f;
    EXPECT_GT(glm::length(path.At(mid) - chordMid), 0.05f);
    // Even speed, to the precision of ten measuring steps per segment.
    const float step = path.length() / 200;
    // Equal steps of the fraction must cover nearly equal distances. Two hundred samples are far
    // finer than the segments, so a speed that followed the points instead of the length would
    // leave the 20% band.
    for (int k = 0; k < 200; ++k)
        EXPECT_NEAR(glm::length(path.At((k + 1) / 200.0f) - path.At(k / 200.0f)), step, step * 0.2f);

    // The tween starts from where the object is and ends exactly on the last point.
    Transform* t = Make();
    // The first point is left out because the object already stands on it at the origin. The
    // tween's path is then the same as the one measured above, and its fractions can be reused.
    Tween tw = TransformTweens::Path(t, {points.begin() + 1, points.end()}, 1, PathType::CatmullRom,
                                     engine::PathMode::Full3D, 10)
                   .SetEase(Ease::Linear)
                   .SetAutoKill(false);
    // With a linear ease and a duration of one second, seconds and path fraction are the same
    // number.
    tw.Goto(path.FractionAt(2));
    ExpectNear(t->position(), points[2], 1e-4f);
    // Goto leaves the tween standing at the new time, so it has to be played to go on.
    tw.Play();
    // One frame more than the whole duration, enough from any point of the path.
    Step(61);
    EXPECT_EQ(t->position(), points.back());
}

TEST_F(TransformTweensTest, LinearPathAndRelativeLocalPath) {
    Transform* parent = Make("parent");
    parent->SetPosition({10, 0, 0});
    Transform* t = MakeObject("child", parent)->transform();
    t->SetLocalPosition({1, 0, 0});
    // Relative points are offsets from the start (1, 0, 0), which gives (1, 2, 0) and (1, 2, 2).
    // Both legs are 2 long, so half the time ends exactly on the corner.
    TransformTweens::LocalPath(t, {{0, 2, 0}, {0, 2, 2}}, 1).SetRelative().SetEase(Ease::Linear);
    Step(30);
    ExpectNear(t->localPosition(), {1, 2, 0});
    Step(30);
    ExpectNear(t->localPosition(), {1, 2, 2});
    // The parent stands at x = 10, so the world position is the local one moved by that much.
    ExpectNear(t->position(), {11, 2, 2});
}

TEST_F(TransformTweensTest, PunchesAndShakesSwingAndComeBackExactlyToTheirStart) {
    // A fixed seed makes the shakes below swing the same way on every run.
    engine::Random::InitState(7);
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
    };
    // Zero vibrato and a shake without fade are the edge cases: there the swing does not die away
    // gradually, so the return to the start has to come from the end of the tween itself.
    const Case cases[] = {
        {"punch position",
         [](Transform* t) {
             return TransformTweens::PunchPosition(t, {0, 1, 0}, 0.5f);
         }},
        {"punch scale",
         [](Transform* t) { return TransformTweens::PunchScale(t, Vector3(0.1f), 0.4f, 10, 1); }},
        {"punch scale, no vibrato",
         [](Transform* t) { return TransformTweens::PunchScale(t, Vector3(1), 0.4f, 0); }},
        {"punch rotation",
         [](Transform* t) {
             return TransformTweens::PunchRotation(t, {0, 0, 45}, 0.3f, 10, 1);
         }},
        {"shake position",
         [](Transform* t) { return TransformTweens::ShakePosition(t, 0.5f, 2.0f, 20, 90); }},
        {"shake position, no fade",
         [](Transform* t) {
             return TransformTweens::ShakePosition(t, 0.5f, Vector3(1, 1, 0), 10, 90, false, false);
         }},
        {"shake rotation", [](Transform* t) { return TransformTweens::ShakeRotation(t, 0.5f, 30.0f); }},
        {"shake scale", [](Transform* t) { return TransformTweens::ShakeScale(t, 0.5f, 0.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make();
        // None of the start values is a default, so a tween that came back to zero, one or
        // identity instead of its start would be noticed.
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalScale({2, 2, 2});
        t->SetLocalRotation(engine::Euler(10, 20, 30));
        const Vector3 p0 = t->localPosition(), s0 = t->localScale();
        const Quaternion r0 = t->localRotation();
        // Holds the largest departure of position, scale or rotation, so one loop serves every
        // kind of tween. Without it, a tween that did nothing at all would pass the checks on the
        // return.
        float moved = 0;
        Tween tw = c.make(t).OnUpdate([&] {
            moved = std::max({moved, glm::length(t->localPosition() - p0), glm::length(t->localScale() - s0),
                              1 - std::fabs(glm::dot(t->localRotation(), r0))});
        });
        // 40 frames are 0.67 s, longer than the longest case of 0.5 s. The callback refers to
        // locals of this pass through the loop, so the tween must be over before they go.
        Step(40);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_GT(moved, 1e-3f);
        // Compared exactly: an object punched again and again would drift if each return left a
        // rounding error.
        EXPECT_EQ(t->localPosition(), p0);
        EXPECT_EQ(t->localScale(), s0);
        EXPECT_EQ(t->localRotation(), r0);
    }
}

TEST_F(TransformTweensTest, ShakesRepeatUnderTheSameSeed) {
    // Seeds, shakes a fresh object and returns every position seen. The callback writes into a
    // local vector, which is fine because 30 frames use up the whole 0.5 s before the function
    // returns.
    auto run = [&] {
        engine::Random::InitState(3);
        Transform* t = Make();
        std::vector<Vector3> seen;
        TransformTweens::ShakePosition(t, 0.5f, 1.0f).OnUpdate([&] { seen.push_back(t->localPosition()); });
        Step(30);
        return seen;
    };
    // Comparing the vectors checks the number of updates as well as each value bit for bit.
    EXPECT_EQ(run(), run());
}

TEST_F(TransformTweensTest, RotateBeyond360TurnsByTheNumbersAndIncrementalLoopsKeepTurning) {
    Transform* t = Make();
    TransformTweens::LocalRotate(t, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(15);
    // A quarter of 720 degrees. A turn reduced to the nearest equal orientation would not move at
    // all, as 720 and 0 look the same.
    EXPECT_NEAR(t->localEulerAngles().y, 180, 1e-2);
    Step(15);
    // Halfway is 360 degrees, which as a quaternion can come out as w = -1. The comparison that
    // ignores the sign is needed here.
    ExpectSameRotation(t->localRotation(), Quaternion(1, 0, 0, 0));

    // The coin spin: a turn to 360 repeated, each loop adding the same turn again.
    Transform* coin = Make("coin");
    TransformTweens::Rotate(coin, {0, 360, 0}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Step(60 * 2 + 15);  // two and a quarter turns
    // 135 frames make 2.25 turns, or 810 degrees, which reads back as 810 - 720 = 90.
    EXPECT_NEAR(coin->eulerAngles().y, 90, 1e-2);
}

TEST_F(TransformTweensTest, FastRotationTakesTheShortestTurn) {
    Transform* t = Make();
    // From 0 to 270 the short way is 90 degrees backwards, so halfway stands at -45, read as 315.
    // Turning by the numbers would give 135.
    TransformTweens::Rotate(t, {0, 270, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(t->eulerAngles().y, 315, 1e-2);
    Step(30);
    EXPECT_NEAR(t->eulerAngles().y, 270, 1e-2);
}

TEST_F(TransformTweensTest, AxisAddModesTurnAboutTheWorldOrTheObjectsOwnAxes) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    // The tilt about x separates the world's z axis from the object's own. Starting from identity,
    // both modes would give the same result.
    const Quaternion start = engine::Euler(90, 0, 0);
    a->SetRotation(start);
    b->SetRotation(start);
    TransformTweens::Rotate(a, {0, 0, 90}, 0.5f, RotateMode::WorldAxisAdd);
    TransformTweens::LocalRotate(b, {0, 0, 90}, 0.5f, RotateMode::LocalAxisAdd);
    Step(30);
    // The added turn goes on the left for world axes and on the right for the object's own axes.
    ExpectSameRotation(a->rotation(), engine::Euler(0, 0, 90) * start);
    ExpectSameRotation(b->rotation(), start * engine::Euler(0, 0, 90));
}

TEST_F(TransformTweensTest, LookAtTurnsTowardsThePointOnTheAllowedAxes) {
    Transform* t = Make();
    TransformTweens::LookAt(t, {10, 0, 10}, 0.5f);
    Transform* y = Make("y only");
    // The point is also 10 up, but with only Y allowed the object turns 45 degrees sideways and
    // does not tilt towards it.
    TransformTweens::LookAt(y, {10, 10, 10}, 0.5f, AxisConstraint::Y);
    Step(30);
    ExpectNear(t->forward(), glm::normalize(Vector3(1, 0, 1)));
    ExpectNear(y->eulerAngles(), {0, 45, 0}, 1e-2f);
}

TEST_F(TransformTweensTest, BlendableTweensAddUpOnOneObject) {
    Transform* t = Make();
    // The three turns add up to 90 + 45 + 0 = 135, since the last one goes there and back. Each
    // adds only its own change per step, so none overwrites the others.
    TransformTweens::BlendableRotateBy(t, {0, 90, 0}, 0.5f);
    TransformTweens::BlendableRotateBy(t, {0, 45, 0}, 1.0f).SetEase(Ease::InOutSine);
    TransformTweens::BlendableRotateBy(t, {0, 30, 0}, 0.25f).SetLoops(2, LoopType::Yoyo);  // there and back
    TransformTweens::BlendableMoveBy(t, {1, 0, 0}, 0.5f);
    TransformTweens::BlendableMoveBy(t, {0, 2, 0}, 1.0f);
    // A plain move on z can run beside the blended ones because it leaves x and y alone.
    TransformTweens::MoveZ(t, 5, 1.0f);
    Step(61);
    EXPECT_NEAR(t->eulerAngles().y, 135, 1e-2);
    ExpectNear(t->position(), {1, 2, 5});

    // The spinning pick-up: a full turn about its own axes, restarting, plus a swing about the world axes.
    Transform* token = Make("token");
    TransformTweens::BlendableRotateBy(token, {0, 360, 0}, 0.5f, engine::Space::Self)
        .SetLoops(-1)
        .SetEase(Ease::Linear);
    TransformTweens::BlendableRotateBy(token, {20, 0, 0}, 0.25f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::Linear);
    // One second holds two full turns of 0.5 s and four swing legs of 0.25 s, so both motions are
    // back at zero together and the token stands as it began.
    Step(60);
    ExpectSameRotation(token->rotation(), Quaternion(1, 0, 0, 0), 1e-3f);
}

TEST_F(TransformTweensTest, PerAxisMovesLeaveTheOtherAxesToOtherTweens) {
    Transform* t = Make();
    TransformTweens::MoveX(t, 3, 0.5f);
    TransformTweens::MoveY(t, -2, 1.0f);
    // The last argument turns on snapping, so the move to 1.4 ends on the whole number 1. The
    // object has no parent, which makes local and world z equal.
    TransformTweens::LocalMoveZ(t, 1.4f, 0.5f, true);
    Step(61);
    EXPECT_EQ(t->position(), Vector3(3, -2, 1));
    TransformTweens::ScaleY(t, 4, 0.5f);
    Step(31);
    EXPECT_EQ(t->localScale(), Vector3(1, 4, 1));
}

TEST_F(TransformTweensTest, ChangeEndValueRedirectsARunningMove) {
    Transform* t = Make();
    Tween tw = TransformTweens::Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    // Only the end changes: the start and the clock stay, so the move still finishes 60 frames
    // after it was made.
    tw.ChangeEndValue(Vector3(0, 10, 0));
    Step(30);
    EXPECT_EQ(t->position(), Vector3(0, 10, 0));
    Tween bad = TransformTweens::Move(t, {1, 1, 1}, 1);
    // A float cannot be the end of a Vector3 tween. The mistake is logged as an error and does not
    // throw.
    bad.ChangeEndValue(3.0f);
    EXPECT_TRUE(
        engine::Log::Contains("ChangeEndValue with a value of another type", engine::LogLevel::Error));
}

TEST_F(TransformTweensTest, SpeedBasedMoveTakesItsTimeFromTheDistance) {
    Transform* t = Make();
    // The distance is sqrt(3 * 3 + 4 * 4) = 5 and the number 10 is a speed, so the move lasts 0.5
    // s and is halfway after 15 frames.
    Tween tw =
        TransformTweens::Move(t, {0, 3, 4}, 10).SetSpeedBased().SetEase(Ease::Linear);  // 5 units at 10/s
    Step(15);
    ExpectNear(t->position(), {0, 1.5f, 2});
    Step(15);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TransformTweensTest, ColourAlphaAndCurveEases) {
    engine::Color c{1, 0, 0, 1};
    Tweens::To([&] { return c; }, [&](engine::Color v) { c = v; }, engine::Color(0, 0, 1, 0.5f), 0.5f)
        .SetEase(Ease::Linear);
    Step(30);
    EXPECT_EQ(c, engine::Color(0, 0, 1, 0.5f));

    engine::Color fade{0.2f, 0.4f, 0.6f, 1};
    // Each step reads the colour again and replaces only its alpha, which is why a change to
    // another channel survives.
    Tweens::ToAlpha([&] { return fade; }, [&](engine::Color v) { fade = v; }, 0, 0.5f);
    Step(10);
    fade.g = 1;  // someone else changes the colour meanwhile; the fade keeps that
    Step(20);
    EXPECT_EQ(fade, engine::Color(0.2f, 1, 0.6f, 0));

    // A curve that rises and falls back: the tween ends on its start value.
    float v = 0;
    engine::AnimationCurve bump{{0, 0}, {0.5f, 1}, {1, 0}};
    std::vector<float> seen;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 0.5f).SetEase(bump).OnUpdate([&] {
        seen.push_back(v);
    });
    Step(30);
    // The fifteenth update falls at 0.25 s, the curve's peak of 1, so the value is the full 2.
    EXPECT_NEAR(seen[14], 2, 1e-4);
    // The curve's last key is 0, so completing must write the eased value and not the end value 2.
    EXPECT_EQ(v, 0);
}

}  // namespace
