#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/abilities/ability.h"
#include "game/abilities/i_stackable_ability.h"

namespace Orvik::RuntimeFlow {

// The base of the abilities with levels: one entry of `progression` per level, and the level of
// this copy. Adding the same id again raises the level of the copy the hero holds (until its last
// level) instead of giving it a second one; subclasses read their values from CurrentLevelData.
template <class TProgression>
class AbilityStackable : public Ability, public IStackableAbility {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("progression", progression);
        f("level", level);
    }

    void OnAdd(Character& character, bool playAddFx) override { Ability::OnAdd(character, playAddFx); }

    // A level-up does not run OnAdd again; a subclass that must apply its new level overrides
    // this, runs it first and acts only when it answered true.
    bool StackAbility(Character& character, Ability& ability, bool playAddFX) override {
        if (ability.abilityID != abilityID) return false;
        if (IsMaxLevel()) return false;
        ++level;
        if (playAddFX) PlayAddEffects(character);
        return true;
    }

    int Level() const override { return level; }
    // A level from outside the table (the booster's) is brought into 1..LevelCount, with an error.
    void SetLevel(int value) override {
        const int clamped = std::clamp(value, 1, std::max(1, LevelCount()));
        if (clamped != value)
            engine::Log::Error(engine::Format("{0}: level {1} is outside its {2} levels; using level {3}",
                                              Describe(), value, LevelCount(), clamped));
        level = clamped;
    }
    int LevelCount() const override { return static_cast<int>(progression.size()); }
    bool IsMaxLevel() const override { return level >= LevelCount(); }

    // The entry of the current level. Throws for an ability without levels, which the data check
    // refuses at load.
    const TProgression& CurrentLevelData() const {
        if (progression.empty()) throw engine::Exception(Describe() + ": no levels in progression");
        return progression[std::clamp(level, 1, LevelCount()) - 1];
    }

    // Entry 0 is level 1.
    std::vector<TProgression> progression;
    int level = 1;
};

}  // namespace Orvik::RuntimeFlow
