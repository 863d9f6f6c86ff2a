#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/data/fx_type.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The loop the grenade and rocket throwers share: keep the distance, wait out the cooldown (the
// first one, then the regular one), fire once per throw at a set moment, and play the launch
// effects after the frame's updates. The kinds say what a throw releases and how it looks.
class LauncherThugAI : public AI {
public:
    void Reflect(engine::Fields& f);

    float _distanceAttack = 5;
    float _durationCooldown = 2;
    float _durationCooldownFirstAttack = 2;
    float currentCooldown = 0;
    float _durationAttack = 0.2f;  // enemy time
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    engine::Ref<engine::Transform> _shootFxRoot;
    float _xOffset = 1;
    bool _isAttackDone = false;
    bool _shootFxPlay = false;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // What the kind fires at the hero; the launch effects are due after it.
    virtual void Release(Character& hero) = 0;
    // The muzzle effect beside the shared flash, and the launch sound.
    virtual Orvik::FX::FXType ShootFx() const = 0;
    virtual const char* ShootSound() const = 0;
    // Whether an arrival (MoveToTarget false) stops the walk animation at once.
    virtual bool StillOnArrival() const = 0;
    // A projectile from the pool, under the game state's object.
    engine::GameObject* TakeProjectile(const engine::GameObject* projectileTemplate);
    // The fault of a missing muzzle, or empty.
    std::string MuzzleFault() const;

private:
    bool Step() override;
};

}  // namespace Orvik::RuntimeFlow
