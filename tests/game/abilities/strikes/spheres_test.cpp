/*
 * Checks the spheres that circle the hero: their spacing, how often they strike, and how they go
 * and come back. Giving the ability creates the spheres at once, but they need time to spiral out,
 * so tests of the full circle step through that first. Strikes are read as drops in enemy health
 * from frame to frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/scalar.h"
#include "game/abilities/strikes/ability_spheres.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;

class AbilitySpheresTest : public StrikeFixture {
protected:
    // The shipped spheres at a level of 30 %, `count` of them.
    AbilitySpheres* GiveSpheres(int count = 3) {
        auto* asset = Template<AbilitySpheres>("spheres");
        asset->progression = {30};
        // Has to be set before Give, which creates the spheres.
        asset->spheresCont = count;
        return Give(asset);
    }
    // Frames until the spheres have spiralled out to their full radius, and a little more.
    void SpiralOut(const AbilitySpheres& spheres) {
        // The radius grows by one unit a second, so a radius of 1.5 takes 90 frames, plus 2 to
        // spare.
        Step(static_cast<int>(std::ceil(spheres.flyRadius * 60)) + 2);
    }
    static constexpr float kStrike = 10 * 0.3f;
};

TEST_F(AbilitySpheresTest, ThreeSpheresCircleAThirdOfATurnApart) {
    AbilitySpheres* spheres = GiveSpheres();
    ASSERT_EQ(spheres->spheres.size(), 3u);
    SpiralOut(*spheres);
    const engine::Vector3 centre = hero->transform()->position() + engine::Vector3(0, spheres->flyHeight, 0);
    std::vector<float> angles;
    for (const auto& ref : spheres->spheres) {
        const engine::Vector3 o = ref->transform()->position() - centre;
        EXPECT_NEAR(engine::Magnitude(o), spheres->flyRadius, 1e-3);
        // With x first, the angle is measured from the top of the circle towards +x.
        angles.push_back(std::atan2(o.x, o.y) * engine::Rad2Deg);
    }
    for (size_t i = 1; i < angles.size(); ++i) {
        // fmod keeps the sign of its argument, so 720 is added to make it positive: from 70 to
        // -170 degrees is -240, then 480, then a gap of 120.
        const float gap = std::fmod(angles[i] - angles[0] + 720.0f, 360.0f);
        EXPECT_NEAR(gap, 120.0f * i, 0.01) << "sphere " << i;
    }
}

TEST_F(AbilitySpheresTest, AnEnemyAtTheCircleSideIsStruckOncePerSwing) {
    AbilitySpheres* spheres = GiveSpheres(1);
    Enemy* right = AddSideEnemy(spheres->flyRadius, 1);
    Enemy* left = AddSideEnemy(-spheres->flyRadius, -1);
    SpiralOut(*spheres);
    // The spheres may already have struck on their way out, so only losses from here on count.
    const float rightBefore = Lost(right), leftBefore = Lost(left);
    // Two whole turns: two down-swings past the right one, two up-swings past the left one.
    const int turn = static_cast<int>(std::lround(60 / spheres->rotationFrenquency));
    int rightStrikes = 0, leftStrikes = 0;
    float r = Lost(right), l = Lost(left);
    for (int frame = 0; frame < 2 * turn; ++frame) {
        Step();
        rightStrikes += Lost(right) > r;
        leftStrikes += Lost(left) > l;
        r = Lost(right);
        l = Lost(left);
    }
    EXPECT_EQ(rightStrikes, 2);
    EXPECT_EQ(leftStrikes, 2);
    // The total backs up the count: two strikes landing in one frame would count as one drop but
    // cost twice as much.
    EXPECT_FLOAT_EQ(Lost(right) - rightBefore, 2 * kStrike);
    EXPECT_FLOAT_EQ(Lost(left) - leftBefore, 2 * kStrike);
}

TEST_F(AbilitySpheresTest, AKillDoesNotSpareTheNextEnemyOfTheQueue) {
    AbilitySpheres* spheres = GiveSpheres(1);
    // Both have just the health one strike takes and stand at the same spot in the same queue. The
    // first leaves that queue as it dies, in the middle of the pass over it, and the second must
    // not be skipped for that. The wait ends on the frame of the kill, so a strike one frame later
    // would fail.
    Enemy* first = AddSideEnemy(spheres->flyRadius, 1, kStrike);
    Enemy* second = AddSideEnemy(spheres->flyRadius, 1, kStrike);
    StepUntil([&] { return first->IsDead(); }, 200);
    ASSERT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead()) << "struck in the same pass as the kill";
}

TEST_F(AbilitySpheresTest, HideBurstsThemTwiceHarmlesslyAndShowMakesANewSet) {
    AbilitySpheres* spheres = GiveSpheres();
    Step();
    EXPECT_EQ(Live<AbilitySpheresPrefab>(), 3u);
    spheres->Hide(*hero);
    // The second call finds no spheres left and must do nothing.
    spheres->Hide(*hero);
    Step();
    EXPECT_TRUE(spheres->spheres.empty());
    EXPECT_EQ(Live<AbilitySpheresPrefab>(), 0u);
    EXPECT_FALSE(engine::FindObjectsOfType<engine::TrailRenderer>().empty()) << "the trails linger a while";
    Step(100);
    EXPECT_TRUE(engine::FindObjectsOfType<engine::TrailRenderer>().empty());
    spheres->Show(*hero);
    Step();
    EXPECT_EQ(Live<AbilitySpheresPrefab>(), 3u);
    hero->RemoveAbility(spheres);
    Step();
    EXPECT_EQ(Live<AbilitySpheresPrefab>(), 0u);
}

}  // namespace
