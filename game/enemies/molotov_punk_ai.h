#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

class MolotovPunkMolotov;

// The punk with fire bottles: while he has bottles and the hero comes within throwing distance he
// winds up and throws one; with none left he fights like a plain punk. Throw and punch share the
// Charge and Attack states: which one runs depends only on the bottles left.
class MolotovPunkAI : public AI {
public:
    void Reflect(engine::Fields& f);

    std::string TemplateFault() const override;

    float _distanceAttack = 1;
    // 0 skips the wind-up of punches and throws alike.
    float _durationCharger = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    float _distanceThrow = 4;
    float _durationChargeThrow = 4;
    float _durationThrow = 4;
    float _normalizeThrow = 0.5f;
    // Bottle speed by the hero's distance / _distanceThrow (0..1).
    engine::AnimationCurve _speedFlyProjectileByDistance;
    float _damageProjectileMultiplier = 1;
    engine::Ref<engine::GameObject> _visualProjectile;
    engine::Ref<MolotovPunkMolotov> _templateProjectile;
    int countProjectile = 1;
    bool _awaitLandingProjectile = false;
    float _waitAfterLaunchProjectile = 0.1f;
    bool _isAttackDone = false;
    engine::Ref<MolotovPunkMolotov> currentProjectile;

protected:
    void Start() override;
    void Update() override;

private:
    bool Step() override;
    // Charge, or Attack at once without a wind-up.
    void BeginAttack();
    void Throw(Character& hero);
};

}  // namespace Orvik::RuntimeFlow
