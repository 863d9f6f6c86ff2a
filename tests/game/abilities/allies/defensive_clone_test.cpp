/*
 * Tests the ability that turns the hero's dashes into clones, and the clones themselves. The
 * counting tests tap and move the hero by hand, with a punch held in a chosen state, so no real
 * dash has to run. Three counted dashes ask for a clone, which the next update leaves behind the
 * hero, and two standing clones stop the count. The clone tests skip the ability: they take the
 * shipped clone from the pool, show it and step frames until it strikes or runs out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/transform.h"
#include "game/abilities/allies/ability_attack_clone_clone.h"
#include "game/abilities/allies/ability_defensive_clone.h"
#include "game/abilities/allies/ability_defensive_clone_clone.h"
#include "game/combat/affector_speed.h"
#include "game/core/utility/pool.h"
#include "tests/game/abilities/passive/ability_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityDefensiveClone;
using Orvik::RuntimeFlow::AbilityDefensiveCloneClone;
using Orvik::RuntimeFlow::AttackState;

// A punch whose state the test sets: the hero's dash or back-off without running one.
class HeldPunch : public Orvik::RuntimeFlow::PunchAttack {
public:
    // Writes the state directly, so it stays as set until the next Hold; a real punch would move
    // on through its own states.
    void Hold(AttackState state) { _state = state; }
};

class AbilityDefensiveCloneTest : public AbilityFixture {
protected:
    // Replaces the base fixture's punch everywhere the hero refers to an attack. The list, the
    // combo, the index and the current pointer must agree, or the ability could read the state of
    // the other punch.
    AbilityDefensiveCloneTest() {
        held.attackID = DamageId::PUNCH_0;
        hero->_attacks = {&held};
        hero->_combos = {{&held}};
        hero->_currentAttack = 0;
        hero->current = &held;
    }
    // The copy lets a test change the asset without touching the shared template. It is kept in
    // the fixture because the next call replaces it, while the returned ability is the hero's own.
    AbilityDefensiveClone* GiveClone() {
        asset = engine::Instantiate(Template<AbilityDefensiveClone>("ice_clone"));
        return Give(asset.get());
    }
    // One tap to the right whose attack is in `state` once the hero stands at x.
    void Dash(AbilityDefensiveClone& ability, AttackState state, float x) {
        // Each tap starts from 0, so x is the distance covered. The order matters: the tap is
        // reported at the start and the update comes after the move, which is when the distance
        // can be judged.
        hero->transform()->SetPosition({0, 0, 0});
        held.Hold(state);
        ability.ActionAbility({1, 0}, *hero);
        hero->transform()->SetPosition({x, 0, 0});
        ability.UpdateAbility(*hero);
    }
    static int Standing() {
        return static_cast<int>(engine::FindObjectsOfType<AbilityDefensiveCloneClone>().size());
    }

    HeldPunch held;
    std::unique_ptr<AbilityDefensiveClone> asset;
};

// The limits are inclusive: 1 counts for a dash and 2 for a back-off. The case at -2 shows that
// distance counts in either direction, and the last two show that other states count nothing even
// at 3.
TEST_F(AbilityDefensiveCloneTest, ADashCountsOnceItHasCoveredItsDistanceAndABackOffNeedsTwice) {
    struct Case {
        AttackState state;
        float x;
        int counted;
    } cases[] = {{AttackState::AttackDash, 0.99f, 0}, {AttackState::AttackDash, 1, 1},
                 {AttackState::BackOff, 1.99f, 0},    {AttackState::BackOff, -2, 1},
                 {AttackState::Attack, 3, 0},         {AttackState::Unidentified, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " at " << c.x);
        AbilityDefensiveClone* ability = GiveClone();
        ASSERT_NE(ability, nullptr);
        Dash(*ability, c.state, c.x);
        EXPECT_EQ(ability->currentDashesCount, c.counted);
        // A tap counts once.
        ability->UpdateAbility(*hero);
        EXPECT_EQ(ability->currentDashesCount, c.counted);
        // Removes the ability so that the next case starts with a fresh count.
        hero->RemoveAbility(ability);
    }
}

// The third dash only switches the state to Spawn; the update after it makes the clone and sets
// the count back to 0. The hero then stands at x = 1, so a smaller x is behind him. The same three
// dashes and one update give the second clone, after which another dash leaves the count at 0.
TEST_F(AbilityDefensiveCloneTest, ThreeDashesLeaveACloneBehindTheHeroAndTwoStandingStopTheCount) {
    AbilityDefensiveClone* ability = GiveClone();
    ASSERT_NE(ability, nullptr);
    for (int i = 0; i < 3; ++i) Dash(*ability, AttackState::AttackDash, 1);
    EXPECT_EQ(ability->currentState, AbilityDefensiveClone::State::Spawn);
    EXPECT_EQ(Standing(), 0) << "left in the next frame";
    ability->UpdateAbility(*hero);
    ASSERT_EQ(Standing(), 1);
    EXPECT_EQ(ability->currentDashesCount, 0);
    AbilityDefensiveCloneClone* clone = engine::FindObjectsOfType<AbilityDefensiveCloneClone>().front();
    EXPECT_LT(clone->transform()->position().x, 1) << "behind the hero, who dashed right";
    EXPECT_GT(clone->damage, 0);
    for (int i = 0; i < 3; ++i) Dash(*ability, AttackState::AttackDash, 1);
    ability->UpdateAbility(*hero);
    EXPECT_EQ(ability->SpawnedClonesCount(), 2);
    Dash(*ability, AttackState::AttackDash, 1);
    EXPECT_EQ(ability->currentDashesCount, 0) << "nothing counted while two stand";
}

// The reach is inclusive, so 1.5 is struck and 1.6 is not. A clone that strikes goes back to the
// pool in the same frame, and its 10 damage leaves 990 of 1000.
TEST_F(AbilityDefensiveCloneTest, ACloneStrikesAnEnemyWithinOneAndAHalfAlongTheStreetSlowingItFirst) {
    auto* prefab = engine::Assets::Load<AbilityDefensiveCloneClone>("templates/abilities/defensive_clone");
    ASSERT_NE(prefab, nullptr);
    struct Case {
        float x;
        bool struck;
    } cases[] = {{1.5f, true}, {1.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        engine::GameObject* made =
            Pool::Instance()->Get(prefab->gameObject(), nullptr, {0, 0, 0}, engine::QuaternionIdentity);
        auto* clone = made->GetComponent<AbilityDefensiveCloneClone>();
        clone->damage = 10;
        clone->Show(hero);
        Enemy* enemy = AddEnemy(c.x);
        Step();
        EXPECT_EQ(clone->InPool(), c.struck);
        EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), c.struck ? 990 : 1000);
        EXPECT_EQ(enemy->HasAffector<Orvik::RuntimeFlow::AffectorSpeed>() != nullptr, c.struck);
        // A clone that missed is still standing and would be a second striker in a later case.
        if (!c.struck) clone->ReturnToPool();
        // Moves the enemy out of reach, so that a later clone meets only its own.
        enemy->transform()->SetPosition({100, 0, 0});
    }
}

// The lifetime is 3 s, or 180 frames: the clone must still stand after 175 and be gone by 185. No
// enemy is placed, so a strike cannot end it sooner.
TEST_F(AbilityDefensiveCloneTest, ACloneThatStrikesNothingIsGoneAfterItsLifetime) {
    auto* prefab = engine::Assets::Load<AbilityDefensiveCloneClone>("templates/abilities/defensive_clone");
    engine::GameObject* made = Pool::Instance()->Get(prefab->gameObject());
    auto* clone = made->GetComponent<AbilityDefensiveCloneClone>();
    clone->Show(hero);
    Step(60 * 3 - 5);
    EXPECT_FALSE(clone->InPool());
    EXPECT_TRUE(StepUntil([&] { return clone->InPool(); }, 10));
}

// The damage source decides whether the enemy plays its damage animation. The attack clone is the
// counter-check: without it, an enemy that flinched at nothing would pass too.
TEST_F(AbilityDefensiveCloneTest, EnemiesDoNotFlinchAtTheDefensiveClonesHit) {
    auto* prefab = engine::Assets::Load<AbilityDefensiveCloneClone>("templates/abilities/defensive_clone");
    auto* ai = MakeObject("thug")->AddComponent<RecordingAI>();
    EXPECT_FALSE(ai->NeedDamageAnimation(prefab));
    auto* other =
        engine::Assets::Load<Orvik::RuntimeFlow::AbilityAttackCloneClone>("templates/abilities/attack_clone");
    EXPECT_TRUE(ai->NeedDamageAnimation(other));
}

}  // namespace
