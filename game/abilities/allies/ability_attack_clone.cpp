/*
 * Counts the hero's hits and calls a pooled clone to strike the same enemy. Influnce goes through
 * counting, armed (`cloned`) until a hit leaves its enemy alive, and then cooldown with canClone
 * false. UpdateAbility ends the cooldown, and counting starts again from zero.
 */
#include "game/abilities/allies/ability_attack_clone.h"

#include "engine/assets/field_context.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/abilities/allies/ally_clock.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AbilityAttackClone::Reflect(engine::Fields& f) {
    AbilityStackable<float>::Reflect(f);
    f("clonePrefab", clonePrefab);
    f("reloadTime", reloadTime);
    f("spawnOffset", spawnOffset);
    f("punchesToSpawnCount", punchesToSpawnCount);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!clonePrefab) ctx->FailAt("clonePrefab", "the attack clone needs its clone template");
        });
}

void AbilityAttackClone::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable<float>::OnAdd(character, playAddFx);
    currentPunchesCount = 0;
    canClone = true;
}

void AbilityAttackClone::Influnce(Character& character, Enemy& enemy, float damage) {
    if (!canClone) return;
    if (!cloned) {
        // With a threshold of 5, hits 1 to 5 only count; hit 6 arms the clone and may call it at
        // once.
        if (currentPunchesCount != punchesToSpawnCount) {
            ++currentPunchesCount;
            return;
        }
        cloned = true;
    }
    // A hit that finishes its enemy leaves the clone armed for the next one.
    if (enemy.IsDead() || enemy.Health().CurrentValue() <= damage) return;
    if (!clonePrefab) return;
    const engine::Vector3 hero = character.transform()->position();
    const engine::Vector3 at =
        hero + engine::Vector3{spawnOffset.x * -static_cast<float>(character.Direction().x), spawnOffset.y,
                               spawnOffset.z};
    engine::GameObject* made = Pool::Instance()->Get(
        clonePrefab->gameObject(), character.transform()->parent(), at, character.transform()->rotation());
    if (auto* clone = made->GetComponent<AbilityAttackCloneClone>()) {
        clone->SetCharacter(&character);
        clone->target = &enemy;
        // The level value is a percentage: 50 on a hit of 20 gives the clone 10.
        clone->damage = CurrentLevelData() * damage / 100;
        // The instance may have been used before, so its clock is reset here; SetIsAttacking does
        // not do it.
        clone->passedTime = 0;
        clone->SetIsAttacking(true);
        clone->Show();
    }
    canClone = false;
    cloned = false;
    currentPunchesCount = 0;
}

void AbilityAttackClone::UpdateAbility(Character&) {
    // The time is checked before it is advanced, so canClone comes back one update after
    // passedReloadTime reaches reloadTime.
    if (canClone) return;
    if (passedReloadTime >= reloadTime) {
        canClone = true;
        passedReloadTime = 0;
    } else {
        passedReloadTime += AllyDeltaTime();
    }
}

}  // namespace Orvik::RuntimeFlow
