/*
 * Puts slow, stun and acid effects on a stand-alone enemy and counts the steps until they hit, end
 * or let go. Effects are copied from templates through the shared adding code, which either makes
 * a new effect or stacks onto one already there. The enemy notes each hit and removal with the
 * step number, and its behaviour notes resets and new effects. StepOnce advances that number
 * together with the game, whereas a plain Step lets time pass uncounted, so a test must choose the
 * right one before it compares step numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_dot_acid.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_speed.h"
#include "game/combat/affector_stun.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/pool.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Orvik::FX::FXItem;
using Orvik::FX::FXType;
using Orvik::RuntimeFlow::AbilityDotAcid;
using Orvik::RuntimeFlow::Affector;
using Orvik::RuntimeFlow::AffectorAcid;
using Orvik::RuntimeFlow::AffectorSpeed;
using Orvik::RuntimeFlow::AffectorStun;
using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::Enemy;
using Orvik::RuntimeFlow::IAttacker;
using Orvik::RuntimeFlow::IDamageable;

// The behaviour of the enemy below: counts what status effects tell it.
class Behaviour : public Orvik::RuntimeFlow::AI {
public:
    void ResetState() override {
        // The real reset still runs; the count only comes on top of it.
        AI::ResetState();
        ++resets;
    }
    void OnAddAffector(Affector* affector) override { added.push_back(affector); }
    int resets = 0;
    std::vector<Affector*> added;
};

// An enemy as far as status effects see one: it takes every effect through the shared adding and
// removing (telling its behaviour of new ones) and notes each hit with the step it came in.
class Bearer : public Enemy {
public:
    std::vector<engine::Ref<Affector>>& Affectors() override { return affectors; }
    bool IsDead() const override { return Enemy::IsDead(); }
    Affector* AddAffectorFrom(Affector* affectorTemplate) override {
        // A missing template adds nothing, and the caller gets null.
        if (!affectorTemplate) return nullptr;
        Affector::Added added = Affector::AddTo(*this, *transform(), *affectorTemplate);
        // made is false when the effect was stacked onto an existing one, so the behaviour hears
        // of each effect once.
        if (added.made && AI()) AI()->OnAddAffector(added.affector);
        return added.affector;
    }
    void RemoveAffector(Affector* affector) override {
        // The size is compared before and after, so a call that removes nothing leaves no mark.
        // Only the first removal is kept, until StepUntilRemoved sets the mark back to -1.
        const size_t before = affectors.size();
        if (affector) Affector::RemoveFrom(*this, *affector);
        if (affectors.size() < before && removedAt < 0) removedAt = *step;
    }
    void AddDamage(float damage, IAttacker*, AttackType, bool, bool) override {
        hits.push_back({*step, damage});
    }
    ::Ragdoll* Ragdoll() const override { return body.get(); }

    std::vector<engine::Ref<Affector>> affectors;
    engine::Ref<::Ragdoll> body;
    std::vector<std::pair<int, float>> hits;
    int removedAt = -1;
    // Points at the test's own counter. It has to be set before the first hit or removal, since
    // both read through it.
    const int* step = nullptr;
};

class AffectorEnemyTest : public GameFixture {
protected:
    AffectorEnemyTest() {
        // An eighth of a second is exact in binary, so repeated subtraction brings 5 s to exactly
        // 0 after 40 steps. The tests depend on that to tell "reaches 0" from "below 0".
        app->SetFrameTime(0.125);
        templates = MakeObject("Templates");
        // Templates hang below an inactive object, so they serve only to be copied and do not run
        // as effects themselves.
        templates->SetActive(false);
        GameObject* go = MakeObject("Enemy");
        // Held inactive until the step counter, the bones and the body are in place, then switched
        // on as a whole.
        go->SetActive(false);
        behaviour = go->AddComponent<Behaviour>();
        enemy = go->AddComponent<Bearer>();
        enemy->step = &steps;
        GameObject* bodyObject = MakeObject("Body", go->transform());
        head = MakeObject("Head", bodyObject->transform())->transform();
        chest = MakeObject("Chest", bodyObject->transform())->transform();
        auto* body = bodyObject->AddComponent<Ragdoll>();
        // Only these two bones exist; effects meant for another one have to fall back to the enemy
        // itself.
        for (auto [type, t] : {std::pair{BoneType::Head, head}, {BoneType::Body, chest}}) {
            Ragdoll::Bone bone;
            bone._key = type;
            bone._transform = t;
            body->_bones.push_back(bone);
        }
        enemy->body = body;
        go->SetActive(true);

        GameObject* stars = MakeObject("Stars");
        stars->SetActive(false);
        auto* ps = stars->AddComponent<engine::ParticleSystem>();
        ps->main().playOnAwake = false;
        stars->AddComponent<FXItem>()->_particleSystem = ps;
        GameObject* poolObject = MakeObject("FXPool");
        // The list is filled while the pool is inactive, so it is complete when the pool wakes.
        // Both effect types share one template, so their items return to the same stock.
        poolObject->SetActive(false);
        poolObject->AddComponent<Orvik::FX::FXPool>()->_continers = {{FXType::Stun, stars},
                                                                     {FXType::FreezeStun, stars}};
        poolObject->SetActive(true);
    }

    template <class T>
    T* MakeTemplate(const std::string& name) {
        return MakeObject(name, templates->transform())->AddComponent<T>();
    }
    void StepOnce() {
        // Counted before the step runs, so what happens in the first step is noted as 1.
        ++steps;
        Step();
    }
    // Returns the step of the removal, or -1 if the limit came first. The limit applies to the
    // running total and not to the steps taken here, so tests set steps to 0 when they need a
    // count from the start.
    int StepUntilRemoved(int limit = 100) {
        enemy->removedAt = -1;
        while (enemy->removedAt < 0 && steps < limit) StepOnce();
        return enemy->removedAt;
    }

    GameObject* templates = nullptr;
    Behaviour* behaviour = nullptr;
    Bearer* enemy = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* chest = nullptr;
    int steps = 0;
};

TEST_F(AffectorEnemyTest, ASlowOfFiveSecondsEndsOnStep40AndAStunOnStep41) {
    auto* slow = MakeTemplate<AffectorSpeed>("Slow");
    ASSERT_NE(enemy->AddAffector<AffectorSpeed>(slow), nullptr);
    EXPECT_EQ(StepUntilRemoved(), 40);  // its time reaches 0
    // The removal is noted as a running total, so the count must start afresh for the second
    // effect.
    steps = 0;
    auto* stun = MakeTemplate<AffectorStun>("Stun");
    ASSERT_NE(enemy->AddAffector<AffectorStun>(stun), nullptr);
    EXPECT_EQ(StepUntilRemoved(), 41);  // exactly 0 left is not below 0
}

TEST_F(AffectorEnemyTest, ASlowCorrectsTheAttackSpeedToItsShareAndAgainOnlyRestartsItsTime) {
    struct Case {
        float overall, attack, modifier;
    };
    // The modifier is the attack share relative to the overall share, as a percentage change: 0.25
    // / 0.5 = 0.5 gives -50, while 0.5 / 0.5 = 1 needs no correction and gives 0.
    for (const Case& c : {Case{0.5f, 0.5f, 0}, Case{0.5f, 0.25f, -50}, Case{0.8f, 0.4f, -50}}) {
        SCOPED_TRACE(c.attack);
        auto* slow = MakeTemplate<AffectorSpeed>("Slow");
        slow->overallSpeed = c.overall;
        slow->attackSpeed = c.attack;
        auto* made = enemy->AddAffector<AffectorSpeed>(slow);
        ASSERT_NE(made->attackSpeedModifier, nullptr);
        EXPECT_FLOAT_EQ(made->attackSpeedModifier->value, c.modifier);
        EXPECT_EQ(enemy->SpeedAttack().modifiers().size(), 1u);
        Step(4);  // past the 0.4 s transition
        EXPECT_FLOAT_EQ(enemy->FactorDeltaTime, c.overall);
        // attacks come at `attack` of their pace while everything else runs at `overall`
        EXPECT_NEAR(enemy->SpeedAttack().Value() * enemy->FactorDeltaTime / enemy->SpeedAttack().BaseValue(),
                    c.attack, 1e-4f);
        // Uses up 2.5 s first, so that the restart of the time can be seen. A different template
        // of the same type still leads to the effect already there.
        for (int i = 0; i < 20; ++i) StepOnce();
        EXPECT_EQ(enemy->AddAffector<AffectorSpeed>(MakeTemplate<AffectorSpeed>("Slow")), made);
        EXPECT_FLOAT_EQ(made->time, made->duration);
        EXPECT_EQ(enemy->SpeedAttack().modifiers().size(), 1u);
        EXPECT_EQ(behaviour->added.size(), 1u);  // a stacked effect is not news to the behaviour
        StepUntilRemoved(1000);
        EXPECT_TRUE(enemy->SpeedAttack().modifiers().empty());
        // The return to full speed takes a transition too, so the factor is checked only after
        // another half second.
        Step(4);
        EXPECT_FLOAT_EQ(enemy->FactorDeltaTime, 1);
        // The effect noted here has ended, and the next case expects to find exactly one new
        // entry.
        behaviour->added.clear();
    }
}

TEST_F(AffectorEnemyTest,
       AStunFreezesTheEnemyKeepsItsTimeWhenAppliedAgainAndAtItsEndLetsGoAndResetsTheBehaviour) {
    auto* stun = MakeTemplate<AffectorStun>("Stun");
    // One entry for each way of placing an effect: on the head with its own offset and turn, on
    // the body, on a bone that is missing, and of a type the pool does not hold.
    stun->fxes = {{FXType::Stun, BoneType::Head},
                  {FXType::FreezeStun, BoneType::Body},
                  {FXType::Stun, BoneType::LeftLeg},
                  {FXType::Blink_Dash, BoneType::Head}};
    auto* made = enemy->AddAffector<AffectorStun>(stun);
    ASSERT_EQ(made->_fxItems.size(), 4u);
    FXItem* onHead = made->_fxItems[0].get();
    EXPECT_EQ(onHead->transform()->parent(), head);
    EXPECT_EQ(onHead->transform()->localPosition(), Vector3(-1, 0, 0));
    EXPECT_NEAR(onHead->transform()->localEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(made->_fxItems[1]->transform()->parent(), chest);
    EXPECT_EQ(made->_fxItems[1]->transform()->localPosition(), Vector3(0));
    EXPECT_EQ(made->_fxItems[2]->transform()->parent(), enemy->transform());  // no such bone
    EXPECT_FALSE(made->_fxItems[3]);                                          // no such effect
    EXPECT_TRUE(enemy->FreezeMove);
    EXPECT_TRUE(enemy->FreezeAttack);
    Step(4);
    EXPECT_FLOAT_EQ(enemy->FactorDeltaTime, 0);

    for (int i = 0; i < 16; ++i) StepOnce();  // 2.5 s in all
    const float left = made->_duration;
    EXPECT_EQ(enemy->AddAffector<AffectorStun>(MakeTemplate<AffectorStun>("Stun")), made);
    // Unlike a slow, a second stun does not extend the first; otherwise repeated stuns could hold
    // the enemy for good.
    EXPECT_FLOAT_EQ(made->_duration, left);

    StepUntilRemoved();
    EXPECT_FALSE(enemy->FreezeMove);
    EXPECT_FALSE(enemy->FreezeAttack);
    EXPECT_EQ(behaviour->resets, 1);
    EXPECT_FALSE(onHead->gameObject()->activeSelf());  // back in the pool, once
    // Three items were handed out from this template and the fourth entry got none. A count of 3
    // shows that each came back, and none of them twice.
    EXPECT_EQ(Pool::Instance()->FreeCount(onHead->Template()), 3u);
    Step(4);
    EXPECT_FLOAT_EQ(enemy->FactorDeltaTime, 1);
}

TEST_F(AffectorEnemyTest, ASlowOrStunTheEnemyClearsItselfLeavesWhatOnlyTheirOwnEndUndoes) {
    auto* slow = enemy->AddAffector<AffectorSpeed>(MakeTemplate<AffectorSpeed>("Slow"));
    auto* stun = enemy->AddAffector<AffectorStun>(MakeTemplate<AffectorStun>("Stun"));
    Step(4);
    enemy->RemoveAffector(slow);  // a dying enemy clears its effects
    enemy->RemoveAffector(stun);
    Step(8);
    // Lifting the modifier and the freezes belongs to the effects' own timed end. Removal from
    // outside skips it, even after another second has passed.
    EXPECT_EQ(enemy->SpeedAttack().modifiers().size(), 1u);
    EXPECT_TRUE(enemy->FreezeMove);
    EXPECT_TRUE(enemy->FreezeAttack);
    EXPECT_EQ(behaviour->resets, 0);
}

TEST_F(AffectorEnemyTest, AnAcidTicksByItsAbilityAndOneMadeWithoutItDoesNothing) {
    // Init takes a bare pointer, so the ability is kept alive here for as long as the effects use
    // it.
    auto ability = std::make_unique<AbilityDotAcid>();
    auto* acid = MakeTemplate<AffectorAcid>("Acid");
    // Without Init there is no ability to give it ticks or damage, so ten steps pass without a
    // hit.
    auto* idle = enemy->AddAffector<AffectorAcid>(acid);  // as a frost wave applies its template
    for (int i = 0; i < 10; ++i) StepOnce();
    EXPECT_TRUE(enemy->hits.empty());
    EXPECT_EQ(idle->transform()->parent(), chest);

    steps = 0;
    idle->Init(ability.get(), 7);  // 0.3 s between ticks, 3 s in all
    // 3 s are 24 steps; as with the stun, nothing left is not yet below 0, so the removal comes
    // one step later.
    EXPECT_EQ(StepUntilRemoved(), 25);
    std::vector<int> ticks;
    for (auto [step, damage] : enemy->hits) {
        ticks.push_back(step);
        EXPECT_EQ(damage, 7);
    }
    // Three steps make 0.375 s, which is past the 0.3 s, and the tick follows on the next step.
    // The wait then starts anew, so ticks fall 4 steps apart. The one on step 24 still counts,
    // because the removal is on 25.
    EXPECT_EQ(ticks, (std::vector<int>{4, 8, 12, 16, 20, 24}));

    // Stacked: its template's remaining time, then the ability's Init sets data, damage and time.
    steps = 0;
    enemy->hits.clear();
    auto* burning = enemy->AddAffector<AffectorAcid>(MakeTemplate<AffectorAcid>("Acid"));
    burning->Init(ability.get(), 5);
    // Stops between the ticks of steps 4 and 8, so that a tick timer reset by stacking would be
    // noticed.
    for (int i = 0; i < 6; ++i) StepOnce();
    auto* again = MakeTemplate<AffectorAcid>("Acid");
    again->_duration = 1;
    EXPECT_EQ(enemy->AddAffector<AffectorAcid>(again), burning);
    EXPECT_FLOAT_EQ(burning->_duration, 1);
    // The new duration reaches the running effect only through the Init that follows.
    ability->duration = 2;
    burning->Init(ability.get(), 9);
    EXPECT_FLOAT_EQ(burning->_duration, 2);
    StepOnce();
    StepOnce();  // the tick timer ran on: the tick of step 8 comes on time
    // The damage is already the 9 of the latest Init, although the wait for this tick began under
    // the old 5.
    EXPECT_EQ(enemy->hits.back(), (std::pair{8, 9.0f}));

    // More than a second and a half is left on the acid, so its disappearance within one step is
    // due to the death and not to its time.
    enemy->SetIsDead(true);
    StepOnce();
    EXPECT_TRUE(enemy->affectors.empty());
}

}  // namespace
