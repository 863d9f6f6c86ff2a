#pragma once

#include "engine/assets/fields.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The bare-handed bandit: the hammer thug's loop without telegraph, effect or sound, with blended
// animations and a toss-forbidden range on both sides. The punk (PunkAI) runs the same loop with
// the differences it names.
class BanditAI : public AI {
public:
    BanditAI() = default;
    void Reflect(engine::Fields& f);

    // The base's spot release, then the range lifted.
    void OnDeath() override;
    void OnActiveRagdoll() override;

    float _distanceAttack = 1;
    float _durationCharger = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    bool _isAttackDone = false;

protected:
    // The punk sets its range on every arrival, keeps striking through FreezeAttack (only the hit
    // waits) and keeps its range as a ragdoll.
    explicit BanditAI(bool punk) : punk_(punk) {}

    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    void SetRange();

    bool punk_ = false;
};

class PunkAI : public BanditAI {
public:
    PunkAI() : BanditAI(true) {}
    // The base's release of spot and jump only: the range stays set.
    void OnActiveRagdoll() override { AI::OnActiveRagdoll(); }
};

}  // namespace Orvik::RuntimeFlow
