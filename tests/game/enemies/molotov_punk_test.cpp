/*
 * Follows the punk and his molotov: bare-handed fighting without bottles, the throw, the burst and
 * the fire it puts on the hero. Tests of the punk's own behaviour step his AI through its states.
 * Tests of the burst use Bottle(), which launches a bottle from his template at a chosen target
 * while his AI is off. The outcome is read from the hero, from his health or from the fire among
 * his affectors.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "game/combat/affector_fire.h"
#include "game/enemies/molotov_punk_ai.h"
#include "game/enemies/molotov_punk_molotov.h"
#include "tests/game/enemies/thrower_fixture.h"

namespace {

using Orvik::RuntimeFlow::AffectorFire;
using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::MolotovPunkAI;
using Orvik::RuntimeFlow::MolotovPunkMolotov;
using State = AI::State;

class MolotovPunkTest : public ThrowerFixture {
protected:
    MolotovPunkAI* Punk(float x) {
        punk = MakeKind(ItemID::PunkMolotov, x);
        return punk->GetComponent<MolotovPunkAI>();
    }
    static int Bottles() { return static_cast<int>(engine::FindObjectsOfType<MolotovPunkMolotov>().size()); }
    AffectorFire* Fire() {
        // Returns the first fire found, or null when the hero is not burning, so a test can check
        // for both outcomes.
        for (auto& affector : hero->Affectors())
            if (auto* fire = dynamic_cast<AffectorFire*>(affector.get())) return fire;
        return nullptr;
    }
    // A bottle from the punk's template flying from 3 units up at `target`.
    MolotovPunkMolotov* Bottle(engine::Vector3 target) {
        // This punk only supplies the projectile template; he is switched off so that he throws
        // nothing himself.
        if (!punk) Punk(30)->SetEnabled(false);
        auto* ai = punk->GetComponent<MolotovPunkAI>();
        MolotovPunkMolotov* bottle = engine::Instantiate(
            ai->_templateProjectile, target + engine::Vector3(2, 3, 0), engine::QuaternionIdentity);
        // A bare instance knows neither its target nor its hero, so these are filled in before
        // Launch().
        bottle->targetPosition = target;
        bottle->speedFly = 6;
        bottle->damageAffector = 4;
        bottle->hero = hero;
        bottle->Launch();
        return bottle;
    }
    Enemy* punk = nullptr;
};

TEST_F(MolotovPunkTest, WithoutBottlesHeFightsBareHandedAndThrowsNothing) {
    MolotovPunkAI* ai = Punk(3);
    ai->countProjectile = 0;
    const float before = HeroHealth();
    bool charged = false;
    for (int frame = 0; frame < 300 && HeroHealth() == before; ++frame) {
        Step();
        // Remembered across frames, because the punk has already left Charge by the time the punch
        // lands and ends the loop.
        charged = charged || ai->AIState() == State::Charge;
        EXPECT_EQ(Bottles(), 0);
    }
    EXPECT_LT(HeroHealth(), before) << "a punch landed";
    EXPECT_TRUE(charged);
    EXPECT_EQ(Played("molotov"), 0);
}

TEST_F(MolotovPunkTest, WithinThrowingDistanceHeWindsUpAndThrowsOneBottleThatSetsTheHeroOnFire) {
    MolotovPunkAI* ai = Punk(5);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 5)) << "even before he arrives";
    EXPECT_TRUE(ai->_visualProjectile->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Bottles() == 1; }, 200));
    EXPECT_FALSE(ai->_visualProjectile->activeSelf()) << "the bottle left his hand";
    MolotovPunkMolotov* bottle = ai->currentProjectile.get();
    ASSERT_NE(bottle, nullptr);
    EXPECT_FLOAT_EQ(bottle->targetPosition.x, 0);
    // The bottle takes its fire damage from the punk's own damage, scaled by the AI's multiplier.
    EXPECT_FLOAT_EQ(bottle->damageAffector, punk->Damage().Value() * ai->_damageProjectileMultiplier);
    EXPECT_GE(bottle->speedFly, 4);
    EXPECT_LE(bottle->speedFly, 7);
    // The range belongs to the bottle, not to the punk: it lasts while the bottle flies and is
    // gone once it has burst.
    EXPECT_TRUE(HasRangeOf(*bottle->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return bottle->isDamaged; }, 300));
    EXPECT_EQ(Played("molotov"), 1);
    EXPECT_FALSE(HasRangeOf(*bottle->gameObject()));
    AffectorFire* fire = Fire();
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->Damage(), bottle->damageAffector);
    // The fire has already begun to run down when it is read; 0.05 s allows for three frames.
    EXPECT_NEAR(fire->Duration(), bottle->durationAffector, 0.05f) << "counting down from it";
    EXPECT_FLOAT_EQ(fire->Delay(), bottle->delayAffector);
    // His only bottle is spent, which is what sends him in to punch.
    EXPECT_EQ(ai->countProjectile, 0);
    EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 300)) << "then he comes to punch";
}

TEST_F(MolotovPunkTest, AwaitingTheLandingHeStandsUntilTheBottleIsGoneASecondAfterTheBurst) {
    MolotovPunkAI* ai = Punk(5);
    ai->_awaitLandingProjectile = true;
    // The pointer is tested first, since there is no projectile until the throw.
    ASSERT_TRUE(StepUntil([&] { return ai->currentProjectile && ai->currentProjectile->isDamaged; }, 400));
    ASSERT_EQ(ai->AIState(), State::Wait);
    const float x = punk->Position().x;
    int frames = 0;
    // The count starts at the burst, so about 60 frames is the second for which the burst bottle
    // remains.
    while (ai->AIState() == State::Wait && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_FLOAT_EQ(punk->Position().x, x);
}

TEST_F(MolotovPunkTest, TheFireTestIsInThreeDimensionsAroundTheTargetAndCountsTheHerosRadius) {
    const float r = 1;  // the template's radiusDamage
    struct Case {
        const char* name;
        engine::Vector3 hero;
        bool burns;
    };
    // The hero burns when his centre is nearer than r plus his own radius. With a radius of 0.4
    // the limit would be 1.4: half a radius past r, 1.2, burns, while 0.1 beyond the limit, 1.5,
    // does not. The target's z is 1, so the third case is the same offset along z, and the last
    // one shows that height counts too.
    const Case cases[] = {
        {"on the target", {0, 0, 1}, true},
        {"the hero's radius bridges the gap", {r + hero->Radius() * 0.5f, 0, 1}, true},
        {"along z as along x", {0, 0, 1 + r + hero->Radius() * 0.5f}, true},
        {"beyond radius and hero radius", {r + hero->Radius() + 0.1f, 0, 1}, false},
        {"above, out of reach", {0, r + hero->Radius() + 0.1f, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the list, so that removing affectors does not disturb the loop. Without the
        // removal, a fire left by an earlier case would pass for this bottle's.
        const auto held = hero->Affectors();
        for (const auto& affector : held) hero->RemoveAffector(affector.get());
        hero->transform()->SetPosition(c.hero);
        MolotovPunkMolotov* bottle = Bottle({0, 0, 1});
        ASSERT_TRUE(StepUntil([&] { return bottle->isDamaged; }, 120));
        EXPECT_EQ(Fire() != nullptr, c.burns);
    }
}

TEST_F(MolotovPunkTest, AHeroAlreadyBurningGetsTheFireStackedWithThisBottlesValues) {
    MolotovPunkMolotov* first = Bottle({0, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return first->isDamaged; }, 120));
    AffectorFire* fire = Fire();
    ASSERT_NE(fire, nullptr);
    // Values unlike the second bottle's, so that the checks below can tell overwritten values from
    // kept or added ones.
    fire->SetDamage(50);
    fire->SetDuration(1);
    MolotovPunkMolotov* second = Bottle({0, 0, 1});
    // Set after Launch() and still effective, because the damage is read when the bottle bursts.
    second->damageAffector = 7;
    ASSERT_TRUE(StepUntil([&] { return second->isDamaged; }, 120));
    EXPECT_EQ(Fire(), fire) << "one fire";
    EXPECT_FLOAT_EQ(fire->Damage(), 7);
    EXPECT_NEAR(fire->Duration(), second->durationAffector, 0.05f);
}

TEST_F(MolotovPunkTest, TheFirstAttackDelayRunsOnTheEnginesFrameTimeNotTheSlowedPunks) {
    MolotovPunkAI* ai = Punk(1.5f);
    ai->countProjectile = 0;
    // Replaces the zero delay that MakeKind() sets, which would leave nothing to measure.
    punk->FirstDelayAttack().Change(0.5f);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::FirstAttack; }, 120));
    // On the punk's own time the 0.5 s would take 5 s, or 300 frames, and the loop would stop at
    // its limit of 200. On the engine's time it takes 30.
    punk->SetFactorDeltaTime(0.1f);
    int frames = 0;
    while (ai->AIState() == State::FirstAttack && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 2);
}

}  // namespace
