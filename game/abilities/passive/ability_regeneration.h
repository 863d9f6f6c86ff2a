#pragma once

#include "engine/core/routine.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_wave_end.h"

namespace Orvik::RuntimeFlow {

// Regeneration: the level's percent of maximum health back in five heals 0.2 s apart, after
// every wave, and at once when added or levelled up. Regenerations may overlap.
class AbilityRegeneration : public AbilityStackable<float>, public IAbilityWaveEnd {
public:
    void OnAdd(Character& character, bool playAddFx) override;
    bool StackAbility(Character& character, Ability& ability, bool playAddFX) override;
    // Starts one regeneration on the hero.
    void EndWave(Character& character) override;

    static constexpr int kHeals = 5;
    static constexpr float kHealInterval = 0.2f;  // seconds of game time

private:
    // The part is taken once, at the level of the start.
    static engine::Routine Regenerate(engine::Ref<Character> character, float part);
};

}  // namespace Orvik::RuntimeFlow
