/*
 * Searches the damage table's finishers for the attack to decide on the level's percent, and sets
 * the hero's force multiplier at each enemy hit.
 */
#include "game/abilities/passive/ability_finisher_damage.h"

#include <algorithm>

#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

float AbilityFinisherDamage::DamageMult(Orvik::Data::DamageData::ItemID attack) {
    const Orvik::Data::TableDamage* table = Orvik::Data::DB::Instance()->damage();
    // Without a damage table there is no list of finishers, so no attack gets the percent.
    if (!table) return 0;
    const auto& finishers = table->comboFinishers;
    return std::find(finishers.begin(), finishers.end(), attack) != finishers.end() ? CurrentLevelData() : 0;
}

void AbilityFinisherDamage::Influnce(Character& character, Enemy&, float) {
    character.SetForceMultiply(character.IsCurrentAttackFinisher() ? deathForceMultiplier : 1);
}

}  // namespace Orvik::RuntimeFlow
