#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/fx_spawn_info.h"
#include "game/combat/i_damageable.h"

namespace engine {
class ParticleSystem;
}

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

// A status effect on a fighter: a component on an object of its own, made from an object
// template as a child of its bearer, stepped every frame of game time until it runs out or its
// bearer removes it. A bearer holds at most one effect of each exact type; a second application
// is stacked onto the first. After removal the object lives `destroyDelay` seconds more, so that
// its particles can die out.
class Affector : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("destroyDelay", destroyDelay); }

    // Binds the new effect to its bearer and starts it; the bearer calls it once, right after
    // making the effect.
    virtual void Affect(IDamageable* damageable);
    // Merges a second application of the same type; `affector` is that application's template,
    // not a live effect. No bearer reads the result.
    virtual bool Stack(Affector* affector);
    // Clean-up when the bearer removes the effect.
    virtual void OnRemove(IDamageable* enemy);

    // The bearer; null until Affect, and once the bearer is gone.
    IDamageable* Target() const { return _target.get(); }

    // The bearers' side of adding, for the hero and the enemies alike (each first decides whether
    // it takes the effect at all): the first effect of the bearer's list of exactly the template's
    // type is stacked with the template; without one a copy of the template is made under
    // `parent` (keeping the template's local placement), appended and started. `made` tells a
    // new effect from a stacked one.
    struct Added {
        Affector* affector = nullptr;
        bool made = false;
    };
    static Added AddTo(IDamageable& bearer, engine::Transform& parent, Affector& affectorTemplate);
    // The bearers' side of removing: off the list, told, its object destroyed destroyDelay seconds
    // later. An effect the bearer no longer holds is left alone, so asking twice changes nothing.
    static void RemoveFrom(IDamageable& bearer, Affector& affector);

    float destroyDelay = 0;  // seconds

protected:
    // The gameplay frame time (Runtime.DeltaTime), or the engine's frame time without a game state.
    static float DeltaTime();
    // Whether the bearer still holds this effect.
    bool IsHeld() const;
    // Plays each entry's effect on the bearer's bone (on `fallback` for a bone the body lacks): a
    // head effect sits at (-1, 0, 0) turned 90 degrees about z, others at the bone's origin. A
    // slot stays empty for an effect the pool lacks.
    static std::vector<engine::Ref<Orvik::FX::FXItem>> PlaceEffects(const std::vector<FXSpawnInfo>& fxes,
                                                                    IDamageable& bearer,
                                                                    engine::Transform* fallback);
    // Hands every effect present back to the effect pool and empties its slot.
    static void PushEffects(std::vector<engine::Ref<Orvik::FX::FXItem>>& items);

    // Moves the effect onto the bearer's Body bone, at the bone's origin; a body without one keeps
    // it where it was made.
    void SitOnBody(IDamageable& bearer);
    // Emission on or off for every particle system under `root`, itself and inactive ones included.
    static void SetEmission(engine::ParticleSystem* root, bool on);
    // One step of damage over time: the step's time gathers in `timer` until it reaches `delay`;
    // the step after, while the bearer still holds the effect, deals a tick of `damage` from
    // `attacker` and starts `timer` again (that step's time is not gathered). `duration` falls by
    // every step. True once it is below 0.
    bool StepTicks(IAttacker& attacker, float delay, float damage, float& timer, float& duration);
    // Emission off under `fx`, and the bearer asked to remove the effect.
    void End(engine::ParticleSystem* fx);

private:
    engine::Ref<IDamageable> _target;
};

}  // namespace Orvik::RuntimeFlow
