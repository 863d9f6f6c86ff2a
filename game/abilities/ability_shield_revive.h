#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/i_ability_updatable.h"

namespace Orvik::RuntimeFlow {

// The short protection after a revive: the hero is invulnerable and every hit does nothing for
// `duration` seconds of the hero's counted game time, then the ability takes itself off the hero.
// A shield effect plays on the hero's body for that time; stopped, it stays on the body.
class AbilityShieldRevive : public Ability, public IAbilityUpdatable, public IAbilityDefence {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("duration", duration);
        f("_shield", _shield);
    }

    void OnAdd(Character& character, bool playAddFx) override;
    void UpdateAbility(Character& character) override;
    void ModifyDamage(Parametr& damage, IAttacker* attacker) override;

    float duration = 2;  // seconds of game time
    // The shield effect's template; after OnAdd the live effect.
    engine::Ref<engine::ParticleSystem> _shield;
    float _time = 0;
    bool active = true;
};

}  // namespace Orvik::RuntimeFlow
