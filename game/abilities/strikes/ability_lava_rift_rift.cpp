/*
 * Runs one strip of lava from its opening to its return to the pool. Init copies the numbers and
 * strikes whoever stands in the zone; Update then ticks damage, tracks who is inside and has the
 * owning ability light or put out their fires. The list of enemies inside joins these steps: each
 * frame's walk updates it and the next tick strikes from it. Until Init sets the active flag,
 * Update does nothing.
 */
#include "game/abilities/strikes/ability_lava_rift_rift.h"

#include "engine/math/quaternion.h"
#include "game/abilities/strikes/ability_lava_rift.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"

namespace Orvik::RuntimeFlow {

void AbilityLavaRiftRift::Init(AbilityLavaRift& ability, Character& hero, engine::Vector3 zone, float base,
                               float firstMP, float life, int ticks, float tickMP) {
    owner = &ability;
    character = &hero;
    damageZone = zone;
    baseDamage = base;
    firstDamageMP = firstMP;
    lifetime = life;
    ticksPerLifetime = ticks;
    damageMPPerTick = tickMP;
    side = hero.Direction().x < 0 ? -1 : 1;
    Runtime* runtime = Runtime::Instance();
    fx = Orvik::FX::FXPool::Instance()->Play(lavaFx, hero.transform()->position(),
                                             runtime ? runtime->transform() : nullptr);
    // An effect from the pool may still be turned round by an earlier Move.
    if (Orvik::FX::FXItem* lava = fx.get()) lava->transform()->SetRotation(engine::QuaternionIdentity);
    damaged.clear();
    StrikeSteps::WalkSide(hero, 0, [&](Enemy& enemy) {
        if (Inside(enemy.transform()->position().x))
            enemy.AddDamage(baseDamage * firstDamageMP, this, AttackType::NORMAL, true, true);
    });
    damageTime = 0;
    time = 0;
    active = true;
    damageDelta = lifetime / static_cast<float>(ticksPerLifetime);
}

void AbilityLavaRiftRift::Move(engine::Vector3 position) {
    Orvik::FX::FXItem* lava = fx.get();
    if (!lava) return;
    lava->transform()->SetPosition(position);
    // The effect's strip runs back along -x from its far end: turned round for a strip on the left.
    lava->transform()->SetRotation(side < 0 ? engine::Euler(0, 180, 0) : engine::QuaternionIdentity);
}

void AbilityLavaRiftRift::Damage(float damage) {
    // A copy: a tick may kill, and the kill's callbacks may reach this list.
    const std::vector<engine::Ref<Enemy>> struck = damaged;
    for (const auto& ref : struck)
        if (Enemy* enemy = ref.get()) enemy->AddDamage(damage, this, AttackType::NORMAL, true, true);
}

void AbilityLavaRiftRift::Update() {
    if (!active) return;
    AbilityLavaRift* ability = owner.get();
    Character* hero = character.get();
    if (!ability || !hero) {
        ReturnToPool();
        return;
    }
    const float dt = StrikeSteps::DeltaTime();
    damageTime += dt;
    // The tick comes before the walk, so an enemy that steps in during this frame is first struck
    // at the next tick.
    if (damageTime >= damageDelta) {
        Damage(baseDamage * damageMPPerTick);
        // The overshoot is dropped, not carried over: 3 s in 7 ticks is 0.43 s, which takes 26
        // frames of 1/60 s, so six ticks fit into the life.
        damageTime = 0;
    }
    std::erase_if(damaged, [](const engine::Ref<Enemy>& e) { return !e; });
    StrikeSteps::WalkSide(*hero, 0, [&](Enemy& enemy) {
        const float x = enemy.transform()->position().x;
        // An enemy exactly on an edge is neither in nor out: with a zone from 2 to 6, one at 6
        // keeps the fire and list place it had, unless it is dead.
        if (Inside(x)) {
            ability->AddFire(enemy);
            if (!StrikeSteps::Contains(damaged, enemy)) damaged.emplace_back(&enemy);
        } else if (x < damageZone.x || x > damageZone.y || enemy.IsDead()) {
            ability->RemoveFire(enemy);
            std::erase_if(damaged, [&](const engine::Ref<Enemy>& e) { return e.get() == &enemy; });
        }
    });
    if (time >= lifetime) {
        ReturnToPool();
        return;
    }
    time += dt;
}

void AbilityLavaRiftRift::ReturnToPool() {
    active = false;
    if (Orvik::FX::FXItem* lava = fx.get()) Orvik::FX::FXPool::Instance()->Push(lava);
    fx = nullptr;
    AbilityLavaRift* ability = owner.get();
    if (ability) {
        // The fires go out before the list is cleared, since the list tells whom this strip kept
        // burning.
        for (const auto& ref : damaged)
            if (Enemy* enemy = ref.get()) ability->RemoveFire(*enemy);
        ability->RemoveRift(*this);
    }
    damaged.clear();
    time = 0;
    damageTime = 0;
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
