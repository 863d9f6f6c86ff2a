/*
 * Checks rotations and vector helpers against hand-worked directions in a frame where x is right,
 * y is up and z is forward. Two helpers carry the comparisons: one matches vectors component by
 * component, the other matches rotations regardless of quaternion sign. Rotations are mostly
 * judged by where they send an axis, so a failure points at the wrong direction or order of turns.
 * Angles are in degrees throughout.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/format.h"
#include "engine/math/matrix.h"

namespace {

using engine::Euler;
using engine::EulerAngles;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << engine::Format("{0:F4} vs {1:F4}", got, want);
    EXPECT_NEAR(got.y, want.y, tolerance) << engine::Format("{0:F4} vs {1:F4}", got, want);
    EXPECT_NEAR(got.z, want.z, tolerance) << engine::Format("{0:F4} vs {1:F4}", got, want);
}

// The same rotation whatever the sign of the quaternion.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and q and
    // -q turn alike, hence the absolute value. The 1e-5 tolerance lets about half a degree of
    // difference pass.
    EXPECT_NEAR(std::fabs(engine::Dot(got, want)), 1.0f, 1e-5f) << engine::Format("{0} vs {1}", got, want);
}

TEST(QuaternionTest, PositiveTurnAboutUpTakesForwardToRight) {
    ExpectNear(engine::AngleAxis(90.0f, engine::Vector3Up) * engine::Vector3Forward, engine::Vector3Right);
    ExpectNear(Euler(0.0f, 90.0f, 0.0f) * engine::Vector3Forward, engine::Vector3Right);
    ExpectNear(Euler(90.0f, 0.0f, 0.0f) * engine::Vector3Forward, engine::Vector3Down);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // z first takes up to left; y then takes left to forward. Another order would leave it elsewhere.
    ExpectNear(Euler(0.0f, 90.0f, 90.0f) * engine::Vector3Up, engine::Vector3Forward);
    // x first takes forward to down, which y leaves alone. With y first, forward would go to right
    // and x would leave it there.
    ExpectNear(Euler(90.0f, 90.0f, 0.0f) * engine::Vector3Forward, engine::Vector3Down);
    // z takes right to up, then x takes up to forward. The opposite order would end at up.
    ExpectNear(Euler(90.0f, 0.0f, 90.0f) * engine::Vector3Right, engine::Vector3Forward);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Row {
        Vector3 in, out;
    };
    // An x beyond 90 reads back folded: 100 becomes 180 - 100 = 80, with y and z turned by 180 to
    // make up for it. At x = 90 or 270, y and z turn about the same line, and these rows expect
    // the whole turn in y and 0 in z.
    const Row rows[] = {
        {{30, 45, 60}, {30, 45, 60}},     {{0, 0, 0}, {0, 0, 0}},         {{-10, -20, -30}, {350, 340, 330}},
        {{10, 200, 300}, {10, 200, 300}}, {{80, 10, 20}, {80, 10, 20}},   {{100, 0, 0}, {80, 180, 180}},
        {{0, 360, 0}, {0, 0, 0}},         {{0, 720.5f, 0}, {0, 0.5f, 0}}, {{90, 30, 0}, {90, 30, 0}},
        {{270, 10, 0}, {270, 10, 0}},
    };
    for (const Row& r : rows) {
        Vector3 e = EulerAngles(Euler(r.in));
        ExpectNear(e, r.out, 2e-3f);
        // The range needs its own check, because the tolerance above would let -0.001 pass for a
        // wanted 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // The angles may differ from the input, as in {100, 0, 0} and {80, 180, 180}, yet they
        // must rebuild the same rotation.
        ExpectSameRotation(Euler(e), Euler(r.in));
    }
}

TEST(QuaternionTest, LookRotationFacesForwardWithUpAsNearAsItCan) {
    struct Row {
        Vector3 forward, up;
    };
    // The rows include directions that are not of unit length, an up that is not perpendicular to
    // forward, and an up lying sideways that asks for a roll.
    const Row rows[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}}, {{3, -2, 5}, {0, 1, 0}},
    };
    for (const Row& r : rows) {
        Quaternion q = engine::LookRotation(r.forward, r.up);
        Vector3 f = engine::Normalize(r.forward);
        ExpectNear(q * engine::Vector3Forward, f);
        Vector3 up = q * engine::Vector3Up;
        EXPECT_NEAR(engine::Dot(up, f), 0.0f, 1e-5f);
        EXPECT_GE(engine::Dot(up, r.up), 0.0f);                      // up leans towards the asked-for up
        ExpectNear(engine::Cross(q * engine::Vector3Right, up), f);  // a proper rotation, no mirror
    }
    ExpectNear(EulerAngles(engine::LookRotation({1, 0, 0})), {0, 90, 0});
    ExpectNear(EulerAngles(engine::LookRotation({0, 0, -1})), {0, 180, 0});
    ExpectNear(engine::LookRotation({0, 0, 1}, {1, 0, 0}) * engine::Vector3Up, engine::Vector3Right);
}

TEST(QuaternionTest, LookRotationDegenerateInputsStayFinite) {
    // A zero forward gives no direction to face, so the expected answer is no rotation.
    ExpectSameRotation(engine::LookRotation({0, 0, 0}), engine::QuaternionIdentity);
    // Looking along the up axis leaves the roll undetermined, so just the facing is checked here
    // and on the next line.
    ExpectNear(engine::LookRotation({0, -2, 0}) * engine::Vector3Forward, engine::Vector3Down);
    ExpectNear(engine::LookRotation({0, 1, 0}, {0, 1, 0}) * engine::Vector3Forward, engine::Vector3Up);
}

TEST(QuaternionTest, FromToRotationTakesOneDirectionToTheOther) {
    // The second and third pairs point opposite ways. Their cross product is zero and gives no
    // axis, so some perpendicular axis has to be chosen.
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {-3, 0, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}},
    };
    // Both sides are normalized because a rotation keeps length: (1, 0, 0) turned towards (-3, 0,
    // 0) arrives at (-1, 0, 0).
    for (const auto& p : pairs)
        ExpectNear(engine::FromToRotation(p[0], p[1]) * engine::Normalize(p[0]), engine::Normalize(p[1]));
}

TEST(QuaternionTest, InterpolationAndTurningTowards) {
    Quaternion a = engine::QuaternionIdentity, b = Euler(0, 90, 0);
    ExpectSameRotation(engine::Slerp(a, b, 0.5f), Euler(0, 45, 0));
    ExpectSameRotation(engine::Slerp(a, b, 2.0f), b);
    // Without the clamp, t = 2 carries the 90 degree turn on to 180.
    ExpectSameRotation(engine::SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0));
    // -b is the same rotation as b with its sign flipped. Blending the raw components would give a
    // turn of -135 degrees instead of 45.
    ExpectSameRotation(engine::Lerp(a, -b, 0.5f), Euler(0, 45, 0));  // the shorter way round
    EXPECT_NEAR(engine::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_EQ(engine::Angle(b, b), 0.0f);
    EXPECT_NEAR(engine::Angle(a, engine::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    // The 200 degree step is larger than the 90 that remain, so the result is exactly b and does
    // not overshoot.
    EXPECT_EQ(engine::RotateTowards(a, b, 200.0f), b);
    ExpectSameRotation(engine::Inverse(b) * b, engine::QuaternionIdentity);
}

TEST(QuaternionTest, VectorHelpers) {
    EXPECT_EQ(engine::Normalize(Vector3(0, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(engine::Normalize(Vector3(0, 3, 0)), engine::Vector3Up);
    EXPECT_NEAR(engine::Angle(engine::Vector3Right, engine::Vector3Forward), 90.0f, 1e-4f);
    EXPECT_EQ(engine::Angle(Vector3(0, 0, 0), engine::Vector3Forward), 0.0f);
    // The sign follows the turn about the given axis: a positive turn about up takes forward to
    // right, so right to forward is -90.
    EXPECT_NEAR(engine::SignedAngle(engine::Vector3Right, engine::Vector3Forward, engine::Vector3Up), -90.0f,
                1e-4f);
    EXPECT_NEAR(engine::SignedAngle(engine::Vector3Forward, engine::Vector3Right, engine::Vector3Up), 90.0f,
                1e-4f);
    EXPECT_EQ(engine::MoveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
    ExpectNear(engine::MoveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0});
    ExpectNear(engine::ClampMagnitude(Vector3(3, 4, 0), 2.5f), {1.5f, 2.0f, 0});
    // The normal need not be of unit length: dot 10 over squared length 25 is 0.4, times (0, 5, 0)
    // is (0, 2, 0), which is taken away here and returned by Project below.
    ExpectNear(engine::ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 5, 0)), {1, 0, 3});
    ExpectNear(engine::Project(Vector3(1, 2, 3), Vector3(0, 5, 0)), {0, 2, 0});
    EXPECT_EQ(engine::Project(Vector3(1, 2, 3), Vector3(0, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(engine::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
}

TEST(QuaternionTest, TrsMatrixScalesRotatesThenMoves) {
    engine::Matrix4x4 m = engine::TRS({1, 2, 3}, Euler(0, 90, 0), {2, 2, 2});
    // Forward scaled is (0, 0, 2), turned it is (2, 0, 0), moved it is (3, 2, 3). Moving before
    // turning would give another point.
    ExpectNear(engine::MultiplyPoint(m, engine::Vector3Forward), {3, 2, 3});
    ExpectNear(engine::MultiplyPoint3x4(m, engine::Vector3Forward), {3, 2, 3});
    // A direction takes the scale and the turn but not the move.
    ExpectNear(engine::MultiplyVector(m, engine::Vector3Forward), {2, 0, 0});
}

}  // namespace
