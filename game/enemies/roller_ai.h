#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/fx_item.h"
#include "game/data/fx_type.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The enemy on wheels: it rolls at the hero with momentum, speeding up while it moves and
// coasting to a stop otherwise, charges briefly inside a warning ring and strikes once, its hit
// effects, trails and a rising HP bar timed along the strike; after a rest of its attack delay it
// rolls in again. The animator's speed fits the charge and strike clips to their fixed lengths.
class RollerAI : public AI {
public:
    void Reflect(engine::Fields& f);
    // A template whose animator lacks either clip, or whose charge or strike has no length.
    std::string TemplateFault() const override;

    void OnDeath() override;
    void OnActiveRagdoll() override;

    // Faces `direction` and rolls along it, the speed factor rising towards 1.
    void Muve(engine::Vector3 direction);

    float _moveAcceleration = 2;
    float _moveFade = 2;
    float _distanceAttack = 1;
    float _durationCharge = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _normalizedHitParticleStart = 0;
    float _normalizedHitParticleEnd = 0;
    float _animateVelocity = 1;
    engine::Ref<engine::ParticleSystem> warning;
    engine::Ref<engine::ParticleSystem> hitParticle;
    std::vector<engine::Ref<engine::TrailRenderer>> hitTrails;
    std::vector<engine::Ref<engine::ParticleSystem>> movingTrails;
    float movingTrailsPlayHeight = 0.2f;
    engine::AnimationCurve HPBarOffset;
    Orvik::FX::FXType dashType = Orvik::FX::FXType::Dash;
    engine::Vector3 dashFXPosition{0, 0, 0};
    bool _isAttackDone = false;
    bool _isHitParticlePlay = false;
    engine::Ref<Orvik::FX::FXItem> dashFx;
    float speed_accelerationMP = 0;
    float speed_animationMP = 0;
    engine::Vector3 hpBarOffsetDefault{0, 0, 0};
    float attackAnimRealLength = 0;
    float chargeAnimRealLength = 0;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Step() override;
    // The rolling speed factor towards 1 at _moveAcceleration per second of enemy time.
    void SpeedUp();
    // The dash effect while it is still this roller's: the pool takes a finished run back, and
    // another user may hold it since.
    Orvik::FX::FXItem* OwnDash();
    // Plays the dash effect, a fresh one from the pool when the last went back.
    void PlayDash();
    void ShowWarning(bool show);
    void ShowHit(bool show);
    void UpdateMovingTrails();
};

}  // namespace Orvik::RuntimeFlow
