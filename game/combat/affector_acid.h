#pragma once

#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_dot_acid.h"
#include "game/combat/affector.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

// Acid, on an enemy: a tick of `damage` every `data.delay` seconds until its duration runs out or
// its enemy dies. It does nothing until the acid ability has given it its data (Init): one made
// by anything else (a frost wave of any template) stays idle.
class AffectorAcid : public Affector, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        Affector::Reflect(f);
        f("_fx", _fx);
    }

    // On an enemy's Body bone (a body without one keeps it where it was made); particles on.
    void Affect(IDamageable* damageable) override;
    // Another acid gives back its template's remaining time; Init then sets the ability's.
    bool Stack(Affector* affector) override;
    engine::Transform* transform() const override { return Affector::transform(); }

    // The ability that applied it, the damage per tick, and its full duration.
    void Init(AbilityDotAcid* data, float damage);

    void Update() override;

    engine::Ref<engine::ParticleSystem> _fx;
    engine::Ref<AbilityDotAcid> data;
    float damage = 0;
    float _duration = 0;  // seconds left
    float _timer = 0;
};

}  // namespace Orvik::RuntimeFlow
