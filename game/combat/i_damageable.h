#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/combat/attack_type.h"

class Ragdoll;

namespace Orvik::RuntimeFlow {

class Affector;
class IAttacker;

// Whatever takes hits and status effects. Implemented by engine components, so
// engine::Ref<IDamageable> can hold one.
class IDamageable {
public:
    virtual ~IDamageable() = default;

    // The status effects active on the body: the owner's own list, not a copy.
    virtual std::vector<engine::Ref<Affector>>& Affectors() = 0;
    virtual bool IsDead() const = 0;

    // Gives the body the status effect made from the template `affector`: a copy of it under the
    // body's transform when no active effect has exactly the template's class, otherwise the
    // template stacked onto that effect. The active effect as T, or null when the body refuses it.
    template <class T>
    T* AddAffector(Affector* affector) {
        return dynamic_cast<T*>(AddAffectorFrom(affector));
    }
    // What AddAffector<T> does, before the cast; implementations override this one.
    virtual Affector* AddAffectorFrom(Affector* affector) = 0;
    // Ends an effect: taken off the list, told it is removed, its object destroyed after its delay.
    virtual void RemoveAffector(Affector* affector) = 0;

    // One hit of `damage` health points before the body's own defences. `attacker` may be null;
    // `needDig` asks for a floating damage number; `autodestroy` asks the body to remove itself
    // when the hit kills it.
    virtual void AddDamage(float damage, IAttacker* attacker, AttackType type, bool needDig,
                           bool autodestroy) = 0;

    // The physical body; callers push its bones and anchor effects to them.
    virtual ::Ragdoll* Ragdoll() const = 0;
};

}  // namespace Orvik::RuntimeFlow
