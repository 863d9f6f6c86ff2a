/*
 * Turns each punch into acid on the enemy hit, with the tick strength worked out at that moment.
 */
#include "game/abilities/ability_dot_acid.h"

#include "game/combat/affector_acid.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AbilityDotAcid::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_affector", _affector);
    f("duration", duration);
    f("delay", delay);
}

void AbilityDotAcid::Influnce(Character& character, Enemy& enemy, float) {
    // The punch's own damage is ignored, so a heavier hit gives no stronger acid: a base of 10
    // with a level factor of 0.2 hands Init 2.
    const float base = Orvik::Data::DB::Instance()->damage()->GetBaseDamage(
        Orvik::Data::DamageData::ItemID::PUNCH_0, character.Abilities());
    if (AffectorAcid* acid = enemy.AddAffector<AffectorAcid>(_affector.get()))
        acid->Init(this, base * CurrentLevelData());
}

}  // namespace Orvik::RuntimeFlow
