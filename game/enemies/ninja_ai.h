#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The ninja: runs up to the hero, winds up briefly and strikes several times in a row, each strike
// a short dash along its facing that closes the gap, with a swing on the ninja and a punch effect
// on a hit. It walks by itself (no border waits, no platform jumps) and shows no telegraph.
class NinjaAI : public AI {
public:
    void Reflect(engine::Fields& f);

    // Replaces the base's set-up: FindTarget, the animator's speed 0 (the enemy writes its own
    // speed every frame).
    void OnSetup() override;
    // The base's, then at once a new target.
    void RefindTarget() override;
    // The base's, then the range lifted.
    void OnDeath() override;
    void OnActiveRagdoll() override;
    std::string TemplateFault() const override;

    int _countAttack = 2;
    float _dashDistance = 2;
    float _dashSpeed = 6;
    engine::Ref<engine::ParticleSystem> _dashFX0;
    engine::Ref<engine::ParticleSystem> _dashFX1;
    // The share of the dash covered, by the strike's normalised time.
    engine::AnimationCurve _dashCurve;
    float _distanceAttack = 1;
    float _durationCharger = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    float _swingOffset = 0.1f;
    float _punchOffset = 0.3f;
    bool _swingActive = false;
    bool _isAttackDone = false;
    int _leftAttacks = 0;
    // The current strike's dash length; 0 while no dash has started.
    float _distanceToCharacterDash = 0;
    engine::Vector3 _beingPositionDash{0, 0, 0};

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    // Every entry to Attack arms a full set of strikes, also without a wind-up.
    void StartStrikes();
    bool StrikeStep();
};

}  // namespace Orvik::RuntimeFlow
