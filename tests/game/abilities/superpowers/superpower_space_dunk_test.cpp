/*
 * Plays the dunk on a fixture hero frame by frame and checks when things happen on two clocks.
 * Launch notes game time and real time just before it adds the ability, and Game() and Real()
 * measure from those marks, so a slowed game shows as a gap between them. The tests step until
 * something happens (a hit, the removal of the ability) and then compare clocks, time scale,
 * velocities and hero state. Variants are made on copies of the asset, and the last test feeds in
 * assets whose curve must be refused at load.
 */
#include "game/abilities/superpowers/superpower_space_dunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "game/core/utility/time_manager.h"
#include "game/flow/eye.h"
#include "tests/game/abilities/superpowers/street_fighter_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::SuperpowerSpaceDunk;

class SpaceDunkTest : public StreetFighterFixture {
protected:
    SuperpowerSpaceDunk* Asset() {
        return engine::Assets::Load<SuperpowerSpaceDunk>("abilities/superpowers/space_dunk");
    }
    // A copy whose game time scale stays at `scale` all through the dunk.
    std::unique_ptr<SuperpowerSpaceDunk> Flat(float scale) {
        // The curve is changed on a copy, so the asset that Asset() hands to other tests keeps its
        // own.
        auto copy = engine::Instantiate(Asset());
        copy->slowmotionCurve = engine::AnimationCurve::Constant(0, 1, scale);
        return copy;
    }
    // Null once the ability has been removed, which the tests take as the end of the dunk.
    SuperpowerSpaceDunk* Running() const { return hero->HasAbility<SuperpowerSpaceDunk>(); }
    void Launch(SuperpowerSpaceDunk* asset) {
        // Both marks must be taken before AddAbility, or whatever the ability does to the clock on
        // being added would fall outside the measurement.
        game0 = engine::Time::time();
        real0 = engine::Time::realtimeSinceStartup();
        hero->AddAbility(asset, asset->abilityID, false, -1);
    }
    double Game() const { return engine::Time::time() - game0; }
    double Real() const { return engine::Time::realtimeSinceStartup() - real0; }

    double game0 = 0, real0 = 0;
};

TEST_F(SpaceDunkTest,
       TheGameSlowsAlongTheCurveSoTheExplosionAtTwoPointSixFiveGameSecondsComesLateInRealTime) {
    UseIngameController();
    Fighter right = MakeFighter(2);
    Launch(Asset());
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());

    // Half-way through the 3 s the curve holds the game at 0.3.
    ASSERT_TRUE(StepUntil([this] { return Game() >= 1.5; }, 60 * 6));
    EXPECT_NEAR(TimeManager::Instance()->TimeScale(), 0.3f, 0.01f);
    EXPECT_NEAR(Eye::Instance()->additionalOffset.z, -1, 0.35) << "pulled back";

    ASSERT_TRUE(StepUntil([&] { return !right.ai->damages.empty(); }, 60 * 10));
    // Each wait ends on the first frame past it, so the phases may lag by a frame each.
    EXPECT_NEAR(Game(), 2.65, 0.06);
    EXPECT_GT(Real(), 5) << "1.5 game seconds at 0.3 alone take 5 real ones";
    // The velocity is read one step after the damage, so that the throw has had a frame to reach
    // the body.
    Step();
    EXPECT_GT(right.Body()->velocity().x, 29) << "thrown right and up by 30 to 60";
    EXPECT_GT(right.Body()->velocity().y, 29);

    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 60 * 2));
    // Frame lag adds up over the phases, so the tolerance at the end is twice the one at the
    // explosion.
    EXPECT_NEAR(Game(), 3, 0.12);
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_TRUE(hero->IsGod()) << "0.2 s of game time more";
    EXPECT_NEAR(Eye::Instance()->additionalOffset.y, 0, 1e-3);
    EXPECT_NEAR(Eye::Instance()->additionalOffset.z, 0, 1e-3);
    // 0.25 s is just past the 0.2 s for which the hero stays protected after the ability is gone.
    StepSeconds(0.25);
    EXPECT_FALSE(hero->IsGod());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SpaceDunkTest, AScaleCurveNearZeroAsksNoLessThanTheFloorAndTheRequestGoesWithTheRemoval) {
    auto asset = Flat(0.01f);
    // The phases add up to 0.2 game seconds. At the curve's own 0.01 they would take 20 real
    // seconds, beyond the 12 s that the wait below allows, so the dunk can end in time only if the
    // floor holds.
    for (float* phase : {&asset->waitForJumpTime, &asset->catchTime, &asset->turnOnTime, &asset->crushTime})
        *phase = 0.05f;
    Launch(asset.get());
    Step(3);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), SuperpowerSpaceDunk::kLeastTimeScale);
    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 60 * 12)) << "the clock still runs";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1) << "no request of the dunk is left";
}

TEST_F(SpaceDunkTest, AnEnemyLevelWithTheHeroIsThrownLeftAndOneAtTheReachPlusBothRadiiIsMissed) {
    // At the hero's own x there is no side to be thrown to, so this one fixes the choice for a
    // distance of zero: left.
    Fighter level = MakeFighter(0);
    level.enemy->SetRadius(0.25f);
    // With both radii taken off, exactly 4 is left here and 3.9 for the enemy below. The reach is
    // therefore exclusive: 4 is missed and 3.9 is hit.
    Fighter edge = MakeFighter(4 + hero->Radius() + 0.25f);
    edge.enemy->SetRadius(0.25f);
    Fighter inside = MakeFighter(-(3.9f + hero->Radius() + 0.25f));
    inside.enemy->SetRadius(0.25f);
    auto asset = Flat(1);
    Launch(asset.get());
    ASSERT_TRUE(StepUntil([&] { return !level.ai->damages.empty(); }, 60 * 4));
    Step();
    EXPECT_LT(level.Body()->velocity().x, -29);
    EXPECT_EQ(inside.ai->damages.size(), 1u);
    EXPECT_LT(inside.Body()->velocity().x, -29);
    EXPECT_TRUE(edge.ai->damages.empty());
    EXPECT_EQ(edge.ai->ragdolls, 0);
    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 60));
}

TEST_F(SpaceDunkTest, ATimeScaleCurveWithAKeyAtOrBelowZeroOrNoKeysFailsTheLoad) {
    // The first key is good and the second is zero, so the message has to name index 1, not just
    // the field.
    ExpectRefused("stops", "SuperpowerSpaceDunk", R"("slowmotionCurve": [[0, 1, 0, 0], [0.5, 0, 0, 0]])",
                  "slowmotionCurve[1]");
    ExpectRefused("backwards", "SuperpowerSpaceDunk", R"("slowmotionCurve": [[0, -0.5, 0, 0]])",
                  "slowmotionCurve[0]");
    // Leaving the curve out is refused as well; there is no default to fall back on.
    ExpectRefused("unset", "SuperpowerSpaceDunk", R"("damageMultiply": 4)", "slowmotionCurve");
    // The real asset still has to load, which shows that the refusals come from the curves and not
    // from the type.
    EXPECT_NO_THROW(Asset());
}

}  // namespace
}  // namespace super_punch_test
