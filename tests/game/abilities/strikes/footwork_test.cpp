/*
 * Checks the footwork bonus: a backdash arms it, a forward attack with an enemy in reach turns it
 * into extra damage, and the first enemy struck uses it up. Alongside runs the show, with effects
 * at the feet, a delayed glow on the hands and a fireball on the enemy struck. The tests call
 * ActionAbility with a direction against or along the hero's facing and then step frames to catch
 * the delays. Effects come from a pool, so an ended one is switched off and may be used again.
 */
#include <gtest/gtest.h>

#include "game/abilities/strikes/ability_footwork.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Orvik::FX::FXType;

class AbilityFootworkTest : public StrikeFixture {
protected:
    AbilityFootworkTest() {
        AddEffects({{FXType::FootworkBackDash, "footwork_back_dash"},
                    {FXType::FootworkDash, "footwork_dash"},
                    {FXType::FootworkHands, "footwork_hands"},
                    {FXType::FootworkFireball, "footwork_fireball"}});
    }
    // The shipped footwork at level 1 (30 %), the hero facing right.
    AbilityFootwork* GiveFootwork() { return Give(Template<AbilityFootwork>("footwork")); }
    void Backdash(AbilityFootwork& footwork) { footwork.ActionAbility({-1, 0}, *hero); }
    void Forward(AbilityFootwork& footwork) { footwork.ActionAbility({1, 0}, *hero); }
    // The hands have no effect until the first glow, so the references are tested before use. A
    // glow that has been put out can still be active while its last particles fade, hence the look
    // at the emitter.
    bool Glowing(const AbilityFootwork& footwork) const {
        return footwork.fxHandLeft && footwork.fxHandLeft->gameObject()->activeSelf() &&
               footwork.fxHandLeft->Particle()->isEmitting() && footwork.fxHandRight &&
               footwork.fxHandRight->Particle()->isEmitting();
    }
};

TEST_F(AbilityFootworkTest, OnlyAReachableAttackAfterABackdashEarnsTheBonus) {
    // 13 is the punch of 10 with the level's 30 % on top. In the second case the ability is armed
    // but pays nothing, as nobody is in reach of the attack.
    const struct {
        const char* name;
        bool backdash;
        float enemyX;
        float damage;
    } cases[] = {
        {"after a backdash, in reach", true, 3, 13},
        {"after a backdash, nobody in reach", true, 20, 10},
        {"no backdash", false, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityFootwork* footwork = GiveFootwork();
        Enemy* enemy = AddEnemy(c.enemyX);
        if (c.backdash) Backdash(*footwork);
        Forward(*footwork);
        // Only works out the damage and strikes nobody, which is why the dash is still armed
        // afterwards.
        EXPECT_FLOAT_EQ(Roll(DamageId::PUNCH_0), c.damage);
        EXPECT_FLOAT_EQ(footwork->DamageMult(), c.damage > 10 ? 30 : 0);
        EXPECT_EQ(footwork->dash, c.backdash) << "armed until an enemy is struck";
        // The next forward attack earns nothing.
        Forward(*footwork);
        EXPECT_FLOAT_EQ(Roll(DamageId::PUNCH_0), 10);
        // Each case needs a new ability and an empty street. A leftover would stack to the next
        // level, and the near enemy would put the case with nobody in reach into reach.
        hero->RemoveAbility(footwork);
        engine::DestroyImmediate(enemy->gameObject());
        // Emptied right after the enemy is destroyed, so the list keeps no entry for it.
        location->Enemies().clear();
        Step();
    }
}

TEST_F(AbilityFootworkTest, TheHandsGlowAfterABackdashAndTheFirstEnemyStruckGetsTheFireball) {
    AbilityFootwork* footwork = GiveFootwork();
    Enemy* first = AddSideEnemy(3, 1);
    Enemy* second = AddSideEnemy(4, 1);
    Backdash(*footwork);
    EXPECT_EQ(Shown(FXType::FootworkBackDash).size(), 2u) << "one at each foot";
    // 6 frames are 0.1 s, and with the 8 below 14 frames pass the 0.2 s.
    Step(6);
    EXPECT_FALSE(footwork->fxHandLeft) << "the glow waits 0.2 s";
    Step(8);
    ASSERT_TRUE(Glowing(*footwork));
    Forward(*footwork);
    EXPECT_EQ(Shown(FXType::FootworkDash).size(), 2u);
    EXPECT_FALSE(footwork->fxHandLeft->Particle()->isEmitting()) << "the bonus dash puts the glow out";

    Hit(*first);
    Hit(*second);
    ASSERT_EQ(Shown(FXType::FootworkFireball).size(), 1u) << "only the first enemy struck";
    Orvik::FX::FXItem* fireball = Shown(FXType::FootworkFireball)[0];
    // Moved after the fireball appeared, so a fireball left at the place of the hit would be
    // caught at 3.
    first->transform()->SetPosition({3.5f, 0, 0});
    Step();
    EXPECT_NEAR(fireball->transform()->position().x, 3.5f, 1e-4) << "it follows the body";
    Step(10);
    EXPECT_FALSE(footwork->fxHandLeft->gameObject()->activeSelf()) << "the hands are off 0.1 s after";
    EXPECT_FALSE(footwork->fxHandRight->gameObject()->activeSelf());
    StepUntil([&] { return Shown(FXType::FootworkFireball).empty(); }, 200);
    EXPECT_TRUE(Shown(FXType::FootworkFireball).empty());

    // The kept glow comes back with the next backdash, and goes back to the pool with the ability.
    Orvik::FX::FXItem* kept = footwork->fxHandLeft.get();
    Backdash(*footwork);
    Step(15);
    EXPECT_EQ(footwork->fxHandLeft.get(), kept);
    EXPECT_TRUE(Glowing(*footwork));
    hero->RemoveAbility(footwork);
    EXPECT_FALSE(kept->gameObject()->activeInHierarchy());
}

TEST_F(AbilityFootworkTest, ASecondBackdashPlaysNothingAndDoesNotRestartTheGlow) {
    AbilityFootwork* footwork = GiveFootwork();
    Backdash(*footwork);
    Step(6);
    Backdash(*footwork);
    EXPECT_EQ(Shown(FXType::FootworkBackDash).size(), 2u);
    // 13 frames after the first backdash but only 7, under 0.12 s, after the second. A restarted
    // delay would still be running.
    Step(7);
    EXPECT_TRUE(Glowing(*footwork)) << "0.2 s after the first backdash";
    EXPECT_TRUE(footwork->isBackDash);
}

}  // namespace
