/*
 * Checks that refs to different interfaces of one component share its state and its lifetime. A
 * test fighter records each hit it takes; the test strikes it through one interface, reads the
 * result through another, then destroys its object and asks the refs again.
 */
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damageable.h"
#include "game/combat/i_flying_body.h"
#include "game/combat/i_target.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::IAttacker;
using Orvik::RuntimeFlow::IDamageable;

// A fighter as the hero and the enemies are: an engine component behind the interfaces.
class Dummy : public engine::Behaviour, public IAttacker, public IDamageable, public ITarget {
public:
    // The qualified call reaches the component's own method; a plain transform() here would name
    // this override and recurse without end.
    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* gameObject() const override { return Behaviour::gameObject(); }
    engine::Vector3 Position() const override { return {1, 2, 3}; }
    float ApproachDistance() const override { return 1.5f; }
    float Radius() const override { return 1; }
    // Follows from the hit count, so one AddDamage of whatever amount is enough to read as dead.
    bool IsDead() const override { return hits > 0; }
    bool IsAllowAttack() const override { return true; }
    std::vector<engine::Ref<Orvik::RuntimeFlow::Affector>>& Affectors() override { return affectors; }
    Orvik::RuntimeFlow::Affector* AddAffectorFrom(Orvik::RuntimeFlow::Affector*) override { return nullptr; }
    void RemoveAffector(Orvik::RuntimeFlow::Affector*) override {}
    void AddDamage(float, IAttacker* attacker, AttackType type, bool, bool) override {
        ++hits;
        lastAttacker = attacker;
        lastType = type;
    }
    ::Ragdoll* Ragdoll() const override { return nullptr; }

    std::vector<engine::Ref<Orvik::RuntimeFlow::Affector>> affectors;
    int hits = 0;
    IAttacker* lastAttacker = nullptr;
    AttackType lastType = AttackType::NORMAL;
};

class CombatInterfacesTest : public AppFixture {};

TEST_F(CombatInterfacesTest, RefsToInterfacesOfAComponentReadNullOnceItIsRemoved) {
    Dummy* enemy = MakeObject("enemy")->AddComponent<Dummy>();
    Dummy* hero = MakeObject("hero")->AddComponent<Dummy>();
    engine::Ref<ITarget> target = enemy;
    engine::Ref<IDamageable> body = enemy;
    engine::Ref<IAttacker> source = hero;
    // Damage goes in through body and shows up through target, as both lead to the same Dummy.
    body->AddDamage(10, source.get(), AttackType::CRITICAL, true, true);
    EXPECT_TRUE(target->IsDead());
    EXPECT_EQ(enemy->lastAttacker, hero);
    EXPECT_EQ(engine::EnumToString(enemy->lastType), "CRITICAL");
    EXPECT_EQ(target->gameObject()->name(), "enemy");
    // From here on only the refs to the enemy are asked: enemy itself is a raw pointer, which
    // nothing resets.
    engine::DestroyImmediate(enemy->gameObject());
    EXPECT_FALSE(target);
    EXPECT_FALSE(body);
    EXPECT_TRUE(source);
}

}  // namespace
