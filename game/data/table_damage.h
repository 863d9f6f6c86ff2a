#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/data/damage_data.h"
#include "game/data/parametr.h"
#include "game/data/table.h"

namespace Orvik::RuntimeFlow {
class Ability;
class Attack;
class Character;
}  // namespace Orvik::RuntimeFlow

namespace Orvik::Data {

// The damage table of one hero punch state: damage ranges per attack, the combos, the finisher
// ids and the hero's scale and bar offset in that state. Rolls draw from engine::Random.
//
// Its code is compiled with the combat (game/combat/table_damage_rolls.cpp): the rolls read the
// hero's abilities and the combos hold the combat's attacks, both above the data layer.
class TableDamage : public Table<DamageData::ItemID, DamageData> {
public:
    using Abilities = std::vector<std::unique_ptr<Orvik::RuntimeFlow::Ability>>;

    struct TapSpeed {
        float tapCount = 0;
        float speed = 0;
        void Reflect(engine::Fields& f) {
            f("tapCount", tapCount);
            f("speed", speed);
        }
    };

    void Reflect(engine::Fields& f);

    // One hit of the hero's attack: the critical roll (the record's chance plus every critical
    // ability's), a uniform roll in the critical or normal range, then every ability's and
    // talent's bonus. Throws for an attack without a record, before any roll.
    float GetFullDamage(DamageData::ItemID fromAttack, const Abilities& abilities, bool& isCrit);
    // A normal roll with only the talents' bonuses counted.
    float GetBaseDamage(DamageData::ItemID fromAttack, const Abilities& abilities);
    // GetBaseDamage with the hero's abilities, times the superpower-damage talent's factor.
    float GetSpecialDamage(DamageData::ItemID fromAttack, Orvik::RuntimeFlow::Character& character);
    // 1 + the superpower-damage talent's percent / 100; 1 without that talent.
    float GetSuperPowerMultiplier(Orvik::RuntimeFlow::Character& character);
    // Adds the bonuses of every ability, in list order, to `cachedAttack`; zeros add nothing.
    void AddMods(DamageData::ItemID attack, const Abilities& abilities);

    // Scratch stat of every roll; each roll resets it first.
    Parametr cachedAttack{ParametrType::Damage, 0};
    std::vector<DamageData::ItemID> comboFinishers{DamageData::ItemID::PUNCH_2};
    // The combos of this punch state, each a list of punch attacks played in order.
    std::vector<std::vector<engine::Ref<Orvik::RuntimeFlow::Attack>>> combos;
    float resetIdleTapTime = 3;
    float resetTapSpeed = 3;
    std::vector<TapSpeed> tapSpeeds;
    engine::Vector3 characterScale{1, 1, 1};
    engine::Vector3 HealthBarOffset{0, 0, 0};
    float rescaleTime = 1;

private:
    // Refuses a combo attack whose attackID has no row here, naming the attack's asset.
    void CheckCombos(engine::ReadContext& ctx);
};

}  // namespace Orvik::Data
