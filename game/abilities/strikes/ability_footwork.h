#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_action.h"
#include "game/abilities/i_ability_damage.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/combat/fx_item.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// Footwork: a backdash arms it and makes the hero's hands glow; the next forward attack that can
// reach an enemy deals the level's percent more damage, and the first enemy struck after the
// backdash gets a fireball.
class AbilityFootwork : public AbilityStackable<float>,
                        public IAbilityDamage,
                        public IAbilityAction,
                        public IAbilityInfluenceAttack {
public:
    void Reflect(engine::Fields& f);

    void ActionAbility(engine::Vector2Int direction, Character& character) override;
    // The level's percent while the current attack earns the bonus, otherwise 0 (no modifier).
    float DamageMult() override { return isAttack ? CurrentLevelData() : 0; }
    float DamageAdd() override { return 0; }
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    // Puts the hand effects away and ends the routines on the hero.
    void OnRemove(Character& character) override;

    // The hand effects off, then on again dashDuration (scaled seconds) later.
    engine::Routine AfterDash(Character& character);
    // The fireball on the struck enemy's body for up to 2 s.
    static void FireballFollow(Enemy& enemy);
    // Both hand effects' objects off after `delay` scaled seconds.
    engine::Routine WainAndDisable(float delay);
    void PlayHandFX(Character& character);
    void StopHandFX();

    float dashDuration = 0.2f;
    float handsFXDisableDelay = 0.1f;
    bool isBackDash = false;
    bool isAttack = false;
    engine::RoutineHandle afterDash;
    engine::Ref<Orvik::FX::FXItem> fxHandLeft;
    engine::Ref<Orvik::FX::FXItem> fxHandRight;
    bool dash = false;

private:
    engine::RoutineHandle disableHands_;
};

}  // namespace Orvik::RuntimeFlow
