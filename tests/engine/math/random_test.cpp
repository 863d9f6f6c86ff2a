/*
 * Checks the seeded random generator: that its sequence is repeatable, and that its ranges and
 * shapes keep their bounds. The generator is one shared static state, so the fixture seeds it
 * before a test and resets the statics afterwards. Exact results come from setting the seed or the
 * raw state just before a draw, since drawing moves the state on.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/statics.h"

namespace {

using engine::Random;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(1234); }
    void TearDown() override { engine::Statics::ResetAll(); }
};

std::vector<uint32_t> Draw(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
    return out;
}

TEST_F(RandomTest, SameSeedGivesTheSameSequenceOnEveryBuild) {
    Random::InitState(42);
    std::vector<uint32_t> first = Draw(3);
    // Pinned: a change here changes every seeded test and replay.
    EXPECT_EQ(first, (std::vector<uint32_t>{1543815037u, 1481044185u, 3710778427u}));
    Random::InitState(42);
    EXPECT_EQ(Draw(3), first);
    Random::InitState(43);
    EXPECT_NE(Draw(3), first);

    // The state is saved in mid-sequence, after three draws, so restoring it must resume there and
    // not at the seed.
    Random::State saved = Random::state();
    std::vector<uint32_t> next = Draw(5);
    Random::SetState(saved);
    EXPECT_EQ(Draw(5), next);
}

TEST_F(RandomTest, StaticsResetReturnsToSeedZero) {
    Random::InitState(0);
    std::vector<uint32_t> fromZero = Draw(4);
    // Moves the state away from seed 0 first, so that a reset which did nothing would fail the
    // comparison.
    Random::InitState(99);
    engine::Statics::ResetAll();
    EXPECT_EQ(Draw(4), fromZero);
}

TEST_F(RandomTest, IntRangeExcludesTheTop) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = Random::Range(1, 4);
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 4);
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // An empty range gives back its bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(1, 2), 1);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 4294967295, does not fit a signed int. No lower check is
        // needed, as an int cannot lie below INT32_MIN.
        int r = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(r, INT32_MAX);
    }
}

TEST_F(RandomTest, ReversedIntRangeDrawsBelowTheFirstBoundDownToAboveTheSecond) {
    // The damage spread draws with bounds (t, -t) and relies on -t + 1 .. t.
    std::set<int> seen;
    // Ten values are possible: the first bound, 5, can be drawn and the second, -5, cannot, the
    // same rule as for rising bounds.
    for (int i = 0; i < 3000; ++i) seen.insert(Random::Range(5, -5));
    EXPECT_EQ(seen, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
}

TEST_F(RandomTest, FloatRangeReachesBothEnds) {
    // States whose next draw is the lowest and the highest 24-bit value.
    Random::SetState({0, 1, 1, 0});
    // The comparison is exact: the lowest draw must give the first bound itself, with no rounding
    // past it.
    EXPECT_EQ(Random::Range(-0.4f, 0.4f), -0.4f);
    Random::SetState({0, 1, 1, 0xFFFFE000u});
    EXPECT_EQ(Random::Range(-0.4f, 0.4f), 0.4f);
    // The draw above used up the state, so it is set again before the next one.
    Random::SetState({0, 1, 1, 0xFFFFE000u});
    EXPECT_EQ(Random::value(), 1.0f);
    Random::SetState({0, 1, 1, 0xFFFFE000u});
    // With reversed bounds the highest draw still lands on the second bound, here the smaller
    // number.
    EXPECT_EQ(Random::Range(7.0f, 2.0f), 2.0f);

    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        float w = Random::Range(3.0f, 2.0f);
        ASSERT_GE(w, 2.0f);
        ASSERT_LE(w, 3.0f);
    }
}

TEST_F(RandomTest, PointsLieInOrOnTheUnitShapes) {
    for (int i = 0; i < 500; ++i) {
        // The squared length is held to 1 without a tolerance, while the surface points below may
        // miss by rounding.
        EXPECT_LE(engine::SqrMagnitude(Random::insideUnitSphere()), 1.0f);
        EXPECT_LE(engine::SqrMagnitude(Random::insideUnitCircle()), 1.0f);
        EXPECT_NEAR(engine::Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
        engine::Quaternion q = Random::rotation();
        EXPECT_NEAR(engine::Dot(q, q), 1.0f, 1e-5f);
    }
}

}  // namespace
