#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/chance_modifier.h"
#include "game/abilities/i_ability_action.h"
#include "game/abilities/strikes/ability_backdash_mine_mine.h"

namespace Orvik::RuntimeFlow {

// Backdash mines: a backdash with no series running may start one (the level's chance); each
// backdash of a series drops its next mine where the hero stands, the first at once. A mine deals
// the level's multiplier percent of the hero's special damage at its drop.
class AbilityBackdashMine : public AbilityStackable<ChanceModifier>, public IAbilityAction {
public:
    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void ActionAbility(engine::Vector2Int direction, Character& character) override;
    void DropMine(Character& character);
    float Damage() const;

    int _countMines = 4;
    float _timerExplosion = 3;  // seconds of game time
    engine::Ref<AbilityBackdashMineMine> _minePrefab;
    engine::Ref<Character> _character;
    int _currentCountMines = 0;  // of the current series, not dropped yet
    std::vector<engine::Ref<AbilityBackdashMineMine>> _mines;
};

}  // namespace Orvik::RuntimeFlow
