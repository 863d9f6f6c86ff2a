/*
 * Turns an attack's table row and a character's abilities into a damage number. Each roll goes
 * into the shared `cachedAttack`, then the abilities' modifiers are added, then the result is
 * read, and that order has to stay. Because the scratch value is shared, a roll must be finished
 * before the next one starts. When the table is read from data, its combos are also checked
 * against its rows.
 */
#include "engine/assets/field_context.h"
#include "engine/assets/fields.h"
#include "engine/core/format.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/i_ability_combo.h"
#include "game/abilities/i_ability_damage.h"
#include "game/abilities/talent.h"
#include "game/abilities/talent_super_powers.h"
#include "game/combat/attack.h"
#include "game/combat/character.h"
#include "game/data/table_damage.h"

namespace Orvik::Data {

using Orvik::RuntimeFlow::AbilityCritical;
using Orvik::RuntimeFlow::IAbilityCombo;
using Orvik::RuntimeFlow::IAbilityDamage;
using Orvik::RuntimeFlow::Talent;
using Orvik::RuntimeFlow::TalentSuperPowers;

void TableDamage::Reflect(engine::Fields& f) {
    Table::Reflect(f);
    f("comboFinishers", comboFinishers);
    f("combos", combos);
    f("resetIdleTapTime", resetIdleTapTime);
    f("resetTapSpeed", resetTapSpeed);
    f("tapSpeeds", tapSpeeds);
    f("characterScale", characterScale);
    f("HealthBarOffset", HealthBarOffset);
    f("rescaleTime", rescaleTime);
    if (engine::ReadContext* ctx = f.reading()) CheckCombos(*ctx);
}

float TableDamage::GetFullDamage(DamageData::ItemID fromAttack, const Abilities& abilities, bool& isCrit) {
    const DamageData& data = GetItem(fromAttack);
    float chance = data.criticalChance;
    // Critical abilities add up with the row's own chance: 20 from the row and 15 from an ability
    // make 35, so rolls 1 to 35 of the 99 possible ones crit.
    for (const auto& ability : abilities)
        if (auto* critical = dynamic_cast<AbilityCritical*>(ability.get())) chance += critical->AddedChance();
    bool critical = false;
    // Integer ranges exclude their top: the roll is 1..99, so a chance of 99 or more always crits
    // and one below 1 never does.
    if (chance > 0) critical = chance >= static_cast<float>(engine::Random::Range(1, 100));
    // A critical hit rolls in a range of its own; it is not a multiple of the normal damage.
    const engine::Vector2& range = critical ? data.criticalDamage : data.damage;
    cachedAttack.Change(engine::Random::Range(range.x, range.y));
    AddMods(fromAttack, abilities);
    isCrit = critical;
    return cachedAttack.Value();
}

// Rolls the normal range only, so it cannot crit, and reads BaseValue where GetFullDamage reads
// Value.
float TableDamage::GetBaseDamage(DamageData::ItemID fromAttack, const Abilities& abilities) {
    const DamageData& data = GetItem(fromAttack);
    cachedAttack.Change(engine::Random::Range(data.damage.x, data.damage.y));
    AddMods(fromAttack, abilities);
    return cachedAttack.BaseValue();
}

float TableDamage::GetSpecialDamage(DamageData::ItemID fromAttack, Orvik::RuntimeFlow::Character& character) {
    float damage = GetBaseDamage(fromAttack, character.Abilities());
    if (auto* talent = character.HasAbility<TalentSuperPowers>())
        return damage * (1 + talent->DamageMult() / 100);
    return damage;
}

// The same factor as in GetSpecialDamage, for damage computed elsewhere; 1 leaves it unchanged.
float TableDamage::GetSuperPowerMultiplier(Orvik::RuntimeFlow::Character& character) {
    if (auto* talent = character.HasAbility<TalentSuperPowers>()) return 1 + talent->DamageMult() / 100;
    return 1;
}

void TableDamage::CheckCombos(engine::ReadContext& ctx) {
    // The check runs later than the Reflect call that asks for it. It holds this table and `ctx`
    // by address, so both must still exist by then.
    ctx.Defer([this, &ctx] {
        for (size_t c = 0; c < combos.size(); ++c)
            for (size_t a = 0; a < combos[c].size(); ++a) {
                const Orvik::RuntimeFlow::Attack* attack = combos[c][a].get();
                // An empty slot in a combo is accepted.
                if (!attack) continue;
                bool found = false;
                for (const DamageData& item : items) found = found || item.Key() == attack->attackID;
                if (!found)
                    ctx.FailAt(engine::Format("combos[{0}][{1}]", c, a),
                               engine::Format("attack {0} has attackID {1}, which has no row in this table",
                                              attack->assetPath(), attack->attackID));
            }
    });
}

void TableDamage::AddMods(DamageData::ItemID attack, const Abilities& abilities) {
    // Zero means no modifier, so values close to it are not added at all.
    auto add = [this](float mult, float flat, ModifierSource source) {
        if (!engine::Approximately(mult, 0))
            cachedAttack.AddModifier(mult, ModifierType::MULTIPLICATIVE, source);
        if (!engine::Approximately(flat, 0)) cachedAttack.AddModifier(flat, ModifierType::ADDITIVE, source);
    };
    for (const auto& ability : abilities) {
        ModifierSource source =
            dynamic_cast<Talent*>(ability.get()) ? ModifierSource::TALENT : ModifierSource::ABILITY;
        // An ability may implement both interfaces and then contributes twice, the second time
        // with values that depend on the attack. A null entry fails both casts and adds nothing.
        if (auto* damage = dynamic_cast<IAbilityDamage*>(ability.get()))
            add(damage->DamageMult(), damage->DamageAdd(), source);
        if (auto* combo = dynamic_cast<IAbilityCombo*>(ability.get()))
            add(combo->DamageMult(attack), combo->DamageAdd(attack), source);
    }
}

}  // namespace Orvik::Data
