/*
 * Rolls the level's chance on each enemy hit, then adds a fire affector from the `_affector`
 * template and sets its damage from the hero's special damage for the current attack.
 */
#include "game/abilities/passive/ability_dot_fire.h"

#include "engine/math/random.h"
#include "game/combat/affector_fire.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AbilityDotFire::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_affector", _affector);
}

void AbilityDotFire::Influnce(Character& character, Enemy& enemy, float) {
    // Below the chance: at 100 only a roll of exactly 100 misses.
    if (engine::Random::Range(0.0f, 100.0f) >= CurrentLevelData().chance) return;
    const float special =
        Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(character.CurrentAttackId(), character);
    // The enemy may give no affector back, and then nothing is set. With a special damage of 40
    // and a multiplier of 25 the fire gets 10.
    if (AffectorFire* fire = enemy.AddAffector<AffectorFire>(_affector.get()))
        fire->SetDamage(special * CurrentLevelData().multiplier / 100);
}

void AbilityDotFire::Hide(Character& character) {
    character.DeactivateSwings();
}

void AbilityDotFire::Show(Character& character) {
    character.ActivateSwings();
}

}  // namespace Orvik::RuntimeFlow
