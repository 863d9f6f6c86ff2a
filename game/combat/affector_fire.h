#pragma once

#include "engine/render/particle_system.h"
#include "game/combat/affector.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

// Fire: a tick of damage every `_delay` seconds for `_duration` seconds, on the bearer's Body
// bone. It ends early when its bearer dies or the level ends. The fire is the attacker of the
// damage it deals.
class AffectorFire : public Affector, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        Affector::Reflect(f);
        f("_duration", _duration);
        f("_delay", _delay);
        f("_damage", _damage);
        f("_fx", _fx);
    }

    // Moves onto the bearer's Body bone (a body without one keeps it where it was made) and
    // switches the particles on.
    void Affect(IDamageable* damageable) override;
    // Another fire gives back the full duration of its template; the tick timer runs on.
    bool Stack(Affector* affector) override;
    engine::Transform* transform() const override { return Affector::transform(); }

    float Duration() const { return _duration; }
    void SetDuration(float value) { _duration = value; }
    float Damage() const { return _damage; }
    void SetDamage(float value) { _damage = value; }
    float Delay() const { return _delay; }
    void SetDelay(float value) { _delay = value; }

    void Update() override;

    float _duration = 5;  // seconds left
    float _delay = 0.5f;  // seconds between ticks
    float _damage = 20;   // per tick
    engine::Ref<engine::ParticleSystem> _fx;
    float _timer = 0;
};

}  // namespace Orvik::RuntimeFlow
