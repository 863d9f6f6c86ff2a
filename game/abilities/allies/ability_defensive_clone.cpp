/*
 * Counts the hero's dashes and leaves a pooled clone behind him when enough have been made.
 * ActionAbility notes where a tap began and which attack it started; UpdateAbility then measures
 * the distance covered, and moves currentState from CheckingDistance to Spawn and back to None.
 * The clones return to the pool by themselves, so `clones` keeps its entries and the cap is
 * checked by asking each one whether it is out.
 */
#include "game/abilities/allies/ability_defensive_clone.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/field_context.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/combat/character.h"
#include "game/combat/punch_attack.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityDefensiveClone::Reflect(engine::Fields& f) {
    AbilityStackable<float>::Reflect(f);
    f("spawnOffset", spawnOffset);
    f("clonePrefab", clonePrefab);
    f("spawnRotation", spawnRotation);
    f("minDistanceToDashSpawn", minDistanceToDashSpawn);
    f("minDistanceToBackDashSpawn", minDistanceToBackDashSpawn);
    f("dashesCountToSpawn", dashesCountToSpawn);
    f("maxClones", maxClones);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!clonePrefab) ctx->FailAt("clonePrefab", "the defensive clone needs its clone template");
        });
}

void AbilityDefensiveClone::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable<float>::OnAdd(character, playAddFx);
    clones.clear();
    // A negative maxClones cast to size_t would become a huge number and make reserve throw, hence
    // the floor of 0.
    clones.reserve(static_cast<size_t>(std::max(0, maxClones)));
    currentDashesCount = 0;
}

int AbilityDefensiveClone::SpawnedClonesCount() const {
    // Entries stay in the list after their clone has gone back to the pool, so its size is not the
    // number standing.
    return static_cast<int>(std::count_if(clones.begin(), clones.end(),
                                          [](const auto& clone) { return clone && !clone->InPool(); }));
}

void AbilityDefensiveClone::ActionAbility(engine::Vector2Int tap, Character& character) {
    // Once the count is full, taps are ignored until the spawn resets it, which keeps `direction`
    // that of the dash that completed the count.
    if (currentDashesCount == dashesCountToSpawn) return;
    dist = 0;
    direction = tap;
    startPosX = character.transform()->position().x;
    // None when the tap started a throw.
    currentPunchAttack = character.CurrentPunchAttack();
    currentState = State::CheckingDistance;
}

void AbilityDefensiveClone::UpdateAbility(Character& character) {
    // At the cap nothing is measured or spawned, so dashes made meanwhile do not add to the count.
    if (SpawnedClonesCount() == maxClones) return;
    if (currentState == State::CheckingDistance) {
        dist = std::abs(startPosX - character.transform()->position().x);
        if (PunchAttack* attack = currentPunchAttack.get(); attack && attack->InProcess()) {
            const AttackState state = attack->State();
            // With the default distances, a hero who went from x 3 to 4.2 has covered 1.2: enough
            // for a dash (1), not for a back-off (2). Clearing currentPunchAttack makes one tap
            // count once, however many frames it stays past the distance.
            if ((state == AttackState::BackOff && dist >= minDistanceToBackDashSpawn) ||
                (state == AttackState::AttackDash && dist >= minDistanceToDashSpawn)) {
                currentPunchAttack = nullptr;
                ++currentDashesCount;
            }
        }
        if (currentDashesCount == dashesCountToSpawn) currentState = State::Spawn;
        return;
    }
    if (currentState != State::Spawn) return;
    // The x offset goes against the tap: with the hero at x 5 and an offset of 1, a tap to the
    // right puts the clone at 4 and one to the left at 6.
    spawnPos =
        character.transform()->position() +
        engine::Vector3{spawnOffset.x * -static_cast<float>(direction.x), spawnOffset.y, spawnOffset.z};
    // For looks and taps of -1 or +1, both branches give the opposite of direction.x: a yaw of 145
    // becomes -145 after a tap to the right and stays 145 after one to the left.
    const int look = character.DirectionLook().x;
    const float s = look == direction.x ? engine::Sign(static_cast<float>(-look))
                                        : engine::Sign(static_cast<float>(look));
    spawnRot = {spawnRotation.x, spawnRotation.y * s, spawnRotation.z};
    if (clonePrefab) {
        engine::GameObject* made = Pool::Instance()->Get(
            clonePrefab->gameObject(), character.transform()->parent(), spawnPos, engine::Euler(spawnRot));
        if (auto* clone = made->GetComponent<AbilityDefensiveCloneClone>()) {
            float special = 0;
            const auto& combo = character.CurrentCombo();
            if (!combo.empty() && combo.front())
                special = Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(combo.front()->attackID,
                                                                                  character);
            // The level value is a percent: special damage 40 at level value 150 gives 60. With no
            // first combo attack, `special` stays 0 and so does the damage.
            clone->damage = special * CurrentLevelData() / 100;
            clone->Show(&character);
            // The pool can hand out a clone that is already listed; a second entry would count it
            // twice towards the cap.
            const bool known =
                std::any_of(clones.begin(), clones.end(), [clone](const auto& c) { return c == clone; });
            if (static_cast<int>(clones.size()) < maxClones && !known) clones.emplace_back(clone);
        }
    }
    currentDashesCount = 0;
    currentState = State::None;
}

}  // namespace Orvik::RuntimeFlow
