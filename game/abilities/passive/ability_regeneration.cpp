/*
 * Heals the hero in small parts through a routine that runs on the hero. The add, a successful
 * level-up and the end of a wave all go through EndWave, which works out the part and passes it to
 * Regenerate.
 */
#include "game/abilities/passive/ability_regeneration.h"

#include "game/combat/character.h"
#include "game/combat/heal_source.h"

namespace Orvik::RuntimeFlow {

void AbilityRegeneration::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable::OnAdd(character, playAddFx);
    EndWave(character);
}

bool AbilityRegeneration::StackAbility(Character& character, Ability& ability, bool playAddFX) {
    const bool stacked = AbilityStackable::StackAbility(character, ability, playAddFX);
    if (stacked) EndWave(character);
    return stacked;
}

void AbilityRegeneration::EndWave(Character& character) {
    // With a maximum of 200 and a level of 10 percent, 20 is split into five heals of 4.
    const float part = character.Health().Value() * CurrentLevelData() / 100 / kHeals;
    character.StartRoutine(Regenerate(&character, part));
}

engine::Routine AbilityRegeneration::Regenerate(engine::Ref<Character> character, float part) {
    for (int i = 0; i < kHeals; ++i) {
        // The hero may be gone after a wait, so the reference is tested before each heal.
        if (!character) co_return;
        character->Heal(part, HealSource::OTHER);
        co_await engine::Seconds(kHealInterval);
    }
}

}  // namespace Orvik::RuntimeFlow
