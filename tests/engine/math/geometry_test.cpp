/*
 * Checks planes, boxes and colours at their edge cases: rays that miss, points on a face, values
 * out of range and text that is not a colour. Each check compares a result with numbers worked out
 * by hand.
 */
#include "engine/math/geometry.h"

#include <gtest/gtest.h>

#include "engine/math/color.h"

namespace {

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Vector3;

TEST(GeometryTest, PlaneRaycastMeetsOnlyAheadOfTheRay) {
    const Plane ground(engine::Vector3Up, Vector3(0, 1, 0));  // y == 1
    struct Row {
        Ray ray;
        bool hit;
        float enter;
    };
    const Row rows[] = {
        {Ray({0, 5, 0}, {0, -2, 0}), true, 4.0f},
        {Ray({0, 5, 0}, {0, 1, 0}), false, -4.0f},  // the plane lies behind
        {Ray({0, 5, 0}, {1, 0, 0}), false, 0.0f},   // parallel
        {Ray({3, 3, 0}, {-1, -1, 0}), true, 2.8284271f},
    };
    for (const Row& r : rows) {
        // A value that no row expects, which shows that Raycast writes the distance on a miss too.
        float enter = 99.0f;
        EXPECT_EQ(ground.Raycast(r.ray, enter), r.hit);
        EXPECT_NEAR(enter, r.enter, 1e-5f);
    }
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    // A point on the plane itself does not count as being on the side of the normal.
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({4, -1, 4}), -2.0f);
    EXPECT_EQ(ground.ClosestPointOnPlane({4, -1, 4}), Vector3(4, 1, 4));
    // The order of the points sets the normal: (1, 0, 0) cross (0, 0, 1) is (0, -1, 0).
    EXPECT_FLOAT_EQ(Plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}).normal.y, -1.0f);
}

TEST(GeometryTest, BoundsCountFacesAsInsideAndTouchingAsIntersecting) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box.min(), Vector3(-1, -1, -1));
    EXPECT_TRUE(box.Contains({1, 0, -1}));
    EXPECT_FALSE(box.Contains({1.001f, 0, 0}));
    // This box spans x from 1 to 3 and shares just the face at 1; moved by 0.1 it starts at 1.1
    // and no longer touches.
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));

    box.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(box.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.max(), Vector3(3, 1, 1));
    box.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    // The added box reaches 0.5 below its centre at -5, hence -5.5; the other sides already
    // enclosed it.
    EXPECT_EQ(box.min(), Vector3(-1, -5.5f, -1));
    // The nearest point has x = 3, so the gap is 2 and its square 4.
    EXPECT_FLOAT_EQ(box.SqrDistance({5, 0, 0}), 4.0f);

    float distance = -1.0f;
    EXPECT_TRUE(Bounds({0, 0, 10}, {2, 2, 2}).IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), distance));
    // The box spans z from 9 to 11, and the ray enters at the near face.
    EXPECT_FLOAT_EQ(distance, 9.0f);
    EXPECT_FALSE(Bounds({0, 0, 10}, {2, 2, 2}).IntersectRay(Ray({0, 0, 0}, {0, 0, -1}), distance));
}

TEST(GeometryTest, ColoursLerpAndReadHex) {
    EXPECT_EQ(engine::Lerp(engine::Color::black, engine::Color::white, 0.5f),
              engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The factor is clamped to 1, so the colour does not overshoot.
    EXPECT_EQ(engine::Lerp(engine::Color::black, engine::Color::white, 3.0f), engine::Color::white);
    EXPECT_EQ(engine::Color::clear.a, 0.0f);
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(engine::ToHtmlStringRGB(engine::Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(engine::ToHtmlStringRGBA(engine::Color(2, -1, 0, 1)), "FF0000FF");
    EXPECT_EQ(engine::ParseHtmlColor("#FF8000"), engine::Color(1, 128 / 255.0f, 0, 1));
    // The # may be left out, and in the short form each digit is doubled: a becomes aa, which is
    // 170.
    EXPECT_EQ(engine::ParseHtmlColor("f00a"), engine::Color(1, 0, 0, 170 / 255.0f));
    // Five digits fit no form and G is no hex digit; both give an empty result, not an exception.
    EXPECT_EQ(engine::ParseHtmlColor("#12345"), std::nullopt);
    EXPECT_EQ(engine::ParseHtmlColor("#GG0000"), std::nullopt);
}

}  // namespace
