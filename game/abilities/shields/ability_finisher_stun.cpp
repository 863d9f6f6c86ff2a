/*
 * Keeps a list of enemies with stacks and turns a full count into a stun. Influnce raises or
 * creates the entry of the enemy hit and then clears out finished ones, while DamageMult reads the
 * same list for the bonus. DamageMult looks one stack ahead of the stored count, so the bonus
 * falls on the completing hit only if damage is rolled before Influnce counts it.
 */
#include "game/abilities/shields/ability_finisher_stun.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "game/combat/affector_stun.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/punch_attack.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AbilityFinisherStun::EnemyHit::SetStacks(int value) {
    stacks_ = value;
    if (AbilityFinisherStunStacksMarker* marker = stacksMarker.get()) marker->ShowStar(value - 1);
}

void AbilityFinisherStun::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("stacksToStun", stacksToStun);
    f("affector", affector);
    f("yOffset", yOffset);
    f("finalAttackAddedDamage", finalAttackAddedDamage);
}

void AbilityFinisherStun::OnAdd(Character& hero, bool) {
    Ability::OnAdd(hero, true);
    hittedEnemies.clear();
    character = &hero;
}

void AbilityFinisherStun::Influnce(Character&, Enemy& enemy, float) {
    // A stunned enemy collects nothing and its entry was dropped at the stun, so its count starts
    // again from 1 afterwards.
    if (enemy.IsDead() || enemy.HasAffector<AffectorStun>()) return;
    auto found = std::find_if(hittedEnemies.begin(), hittedEnemies.end(),
                              [&](const EnemyHit& hit) { return hit.enemy.get() == &enemy; });
    if (found != hittedEnemies.end())
        found->SetStacks(found->Stacks() + 1);
    else
        AddEntry(enemy);
    // Every finished entry leaves now: one left at the stun count would stun its enemy again at
    // the next hit on anyone.
    std::erase_if(hittedEnemies, [this](EnemyHit& hit) {
        // The entry holds only a reference: an enemy that no longer exists reads as null and
        // leaves the list together with the dead ones.
        Enemy* held = hit.enemy.get();
        if (!held || held->IsDead()) return true;
        if (hit.Stacks() < stacksToStun) return false;
        held->AddAffector<AffectorStun>(affector.get());
        return true;
    });
}

void AbilityFinisherStun::AddEntry(Enemy& enemy) {
    // A marker left from a refused stun would otherwise float on with nobody to take it back.
    enemy.HideStunStacks();
    const engine::Vector3 offset = enemy._offsetHpBar + engine::Vector3(0, yOffset, 0);
    EnemyHit hit;
    hit.enemy = &enemy;
    // The marker is played under the enemy's parent, so it does not inherit the enemy's own
    // rotation and scale; the enemy's transform and the offset are handed to it instead.
    if (Orvik::FX::FXItem* item = Orvik::FX::FXPool::Instance()->Play(
            Orvik::FX::FXType::StunStacks, offset, engine::QuaternionIdentity, enemy.transform()->parent()))
        if (auto* marker = item->GetComponent<AbilityFinisherStunStacksMarker>()) {
            marker->offset = offset;
            marker->parentTransform = enemy.transform();
            enemy.stacksMarker = marker;
            hit.stacksMarker = marker;
        }
    // This must follow the linking of the marker, because SetStacks lights the star through that
    // reference.
    hit.SetStacks(1);
    hittedEnemies.push_back(hit);
}

float AbilityFinisherStun::DamageMult(Orvik::Data::DamageData::ItemID) {
    Character* hero = character.get();
    if (!hero) return 0;
    const auto& attacks = hero->Attacks();
    const int index = hero->CurrentAttack();
    // The current attack's index may lie outside the list, and then there is no punch to read
    // targets from.
    if (index < 0 || index >= static_cast<int>(attacks.size())) return 0;
    auto* punch = dynamic_cast<PunchAttack*>(attacks[index].get());
    if (!punch) return 0;
    for (const auto& target : punch->Targets()) {
        auto hit = std::find_if(hittedEnemies.begin(), hittedEnemies.end(),
                                [&](const EnemyHit& h) { return target && h.enemy.get() == target.get(); });
        // With `stacksToStun` 4, a target holding 3 stacks earns the bonus. The first target with
        // an entry decides, even when a later one is nearer to its stun.
        if (hit != hittedEnemies.end()) return hit->Stacks() + 1 == stacksToStun ? finalAttackAddedDamage : 0;
    }
    return 0;
}

}  // namespace Orvik::RuntimeFlow
