/*
 * Tests what throws an enemy about: pushes along the street, ragdolls and the flight inside a
 * tornado. Each starts with one call on the enemy and then plays out over stepped frames, sixty to
 * the second, so the checks sit between counted steps. While the body is a ragdoll the AI is off
 * and the enemy stands in no queue; getting up reverses both. The AI's counters let the checks
 * tell one stand-up from none or two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "game/abilities/superpowers/ability_tornado.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/core/runtime.h"
#include "game/save/inventory.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityTornado;
using Orvik::RuntimeFlow::IAttacker;

// An attacker that does nothing; the tests need its registered type name, which the immunity list
// is matched against.
class Bat : public engine::Behaviour, public IAttacker {
public:
    engine::Transform* transform() const override { return Behaviour::transform(); }
};

class EnemyKnockbackTest : public EnemyFixture {
protected:
    EnemyKnockbackTest() {
        engine::Types::Register<Bat>("Bat");
        // The first fight's tutorial would slow the game while the level's own fighters wind up.
        Inventory::Instance()->ftueStages.Value().firstTutorial = true;
        Inventory::Instance()->ftueStages.Save();
        engine::SceneManager::LoadScene("Menu");
        Step();
        MakeStreet({{-100, 0}, {10, 1.5f}});
        hero = MakeHero(0);
    }
    Orvik::RuntimeFlow::Character* hero = nullptr;
};

TEST_F(EnemyKnockbackTest, APushMovesAlongTheStreetIsReplacedByTheNextAndNeverCrossesASpan) {
    Enemy* enemy = MakeEnemy(4);
    enemy->_impactInfluenceFactor = 0.5f;
    enemy->AddPushTween({1, 0}, 4, nullptr, 0.5f, 0);
    Step(60);
    EXPECT_NEAR(enemy->Position().x, 6, 1e-4) << "force 4 × influence 0.5";

    enemy->AddPushTween({-1, 0}, 4, nullptr, 1, 0);
    Step(15);
    const float halfway = enemy->Position().x;
    // Sent a quarter of the way through the one-second push; it adds its own 2 × 0.5 = 1 from
    // there, and nothing is left of the first.
    enemy->AddPushTween({1, 0}, 2, nullptr, 0.25f, 0);
    Step(30);
    EXPECT_NEAR(enemy->Position().x, halfway + 1, 1e-4) << "the first push stopped where it was";

    const float before = enemy->Position().x;
    // 20 × 0.5 is a shift of 10 from somewhere between 5 and 7, well past the border at 10.
    enemy->AddPushTween({1, 0}, 20, nullptr, 0.5f, 0);
    Step(60);
    EXPECT_FLOAT_EQ(enemy->Position().x, before) << "it would end on the raised span: dropped, not shortened";

    Bat* bat = MakeObject("bat")->AddComponent<Bat>();
    ai->invulnerabilityTypes = {"Bat"};
    enemy->AddPushTween({-1, 0}, 2, bat, 0.5f, 0);
    Step(60);
    EXPECT_FLOAT_EQ(enemy->Position().x, before);
    EXPECT_TRUE(engine::Log::Contains("Enemy - Bandit in state - FindTarget is invulnerable for Bat"));
}

TEST_F(EnemyKnockbackTest, ARagdollLeavesItsQueueAndStandsUpWhereThePelvisLiesOnThatSideOfTheHero) {
    Enemy* enemy = MakeEnemy(4);
    enemy->TransitionToRagdoll({0, 0, 0});
    EXPECT_TRUE(enemy->Ragdoll()->ActiveRagdoll());
    EXPECT_FALSE(enemy->AI()->enabled());
    EXPECT_EQ(enemy->EnemyLayer(), nullptr);
    EXPECT_EQ(ai->ragdolls, 1);

    // Half a second is 30 frames: after 20 it still lies, after 40 it stands.
    enemy->TransitionToAnimation(0.5f);
    // The body was carried to the hero's other side meanwhile.
    enemy->Ragdoll()->GetBone(BoneType::Pelvis)->Transform()->SetPosition({-3, 0.2f, 1});
    Step(20);
    EXPECT_EQ(ai->standUps, 0) << "not before its time";
    Step(20);
    EXPECT_EQ(ai->standUps, 1);
    EXPECT_FALSE(enemy->Ragdoll()->ActiveRagdoll());
    EXPECT_TRUE(enemy->AI()->enabled());
    EXPECT_FLOAT_EQ(enemy->Position().x, -3);
    ASSERT_NE(enemy->EnemyLayer(), nullptr);
    EXPECT_EQ(enemy->EnemyLayer()->direction, -1);

    enemy->TransitionToRagdoll({0, 0, 0});
    enemy->Kill();
    enemy->TransitionToAnimation();
    EXPECT_TRUE(enemy->Ragdoll()->ActiveRagdoll()) << "a dead enemy stays down";
}

TEST_F(EnemyKnockbackTest, ALiftedEnemyLandsWithTheTornadosDamageAndGetsUpOnlyWhenItSurvives) {
    struct Case {
        const char* name;
        float health;
        float damageFactor;  // the kind's damage modifier
        bool survives;
        float healthAfter;
    };
    const Case cases[] = {
        {"survivable", 100, 1, true, 80},
        {"lethal", 10, 1, false, 0},
        {"lethal made survivable by the modifier", 10, 0.25f, true, 5},
    };
    auto tornado = std::make_unique<AbilityTornado>();
    // Static, so this amount holds for every case: 100 - 20 = 80, and with factor 0.25 the hit is
    // 5 and 10 - 5 leaves 5.
    AbilityTornado::damage = 20;
    FlyingBodyTrajectory orbit;
    orbit.height = 3;
    orbit.radius = 2;
    orbit.orbitalSpeed = 180;
    orbit.selfRotationSpeed = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* enemy = MakeEnemy(4, c.health);
        ai->damageFactor = c.damageFactor;
        enemy->Fly(tornado.get(), {0, 0.5f, 1}, 0.5f, orbit);
        EXPECT_EQ(ai->flights, 1);
        EXPECT_FALSE(enemy->AI()->enabled());
        EXPECT_EQ(enemy->EnemyLayer(), nullptr);
        Step(60);
        EXPECT_GT(enemy->Ragdoll()->GetBone(BoneType::Pelvis)->Position().y, 1) << "carried up";

        enemy->DropBody();
        // The damage comes with the landing, whose frame is not fixed, so the test waits for the
        // health to drop, at most 600 frames.
        ASSERT_TRUE(StepUntil([&] { return enemy->Health().CurrentValue() < c.health; }, 600));
        EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), c.healthAfter);
        EXPECT_EQ(enemy->IsDead(), !c.survives);
        // Three seconds and ten frames, enough for a survivor to get up; the dead one must still
        // lie after the same time.
        Step(60 * 3 + 10);
        EXPECT_EQ(ai->standUps, c.survives ? 1 : 0);
        EXPECT_EQ(enemy->EnemyLayer() != nullptr, c.survives);
        // Enabled again even for the dead one; standUps and the queue tell the two apart.
        EXPECT_TRUE(enemy->AI()->enabled());
    }
    EXPECT_FLOAT_EQ(orbit.radius, 2) << "each flight shrinks its own copy of the orbit";
}

}  // namespace
