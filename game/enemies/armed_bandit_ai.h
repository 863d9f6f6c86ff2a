#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The bandit with a bat or a crowbar: its strike is a lunge along its facing, started from farther
// away by the part of the lunge done by the hit moment, with a swing effect on the weapon over a
// set window. It walks by itself (no border waits, no platform jumps) and cannot be stunned.
class ArmedBanditAI : public AI {
public:
    enum class Weapon : std::int32_t { Bat = 0, Crowbar = 1, None = 1000 };
    ENGINE_ENUM_NAMES_FRIEND(Weapon, Bat, Crowbar, None)

    void Reflect(engine::Fields& f);

    // Replaces the base's set-up: stuns refused, the weapon joint's pose kept.
    void OnSetup() override;
    // The base's, then at once a new target.
    void RefindTarget() override;
    void OnDeath() override;
    // The swing stopped and the lunge and strike forgotten; the base's spot release does not run.
    void OnActiveRagdoll() override;
    void OnFly() override { OnActiveRagdoll(); }
    // The weapon joint back where the set-up found it.
    void OnDeactiveRagdoll() override;

    // Stops a held swing effect and forgets it.
    void DestroySwing();
    // A random entry of the weapon's list; empty for None or an empty list.
    std::string GetRandomSoundName() const;

    // Set when the enemy is dressed; only the strike sound depends on it.
    Weapon _weapon = Weapon::None;
    std::vector<std::string> _batSoundNames{"bat_whoosh_1"};
    std::vector<std::string> _crowbarSoundNames{"man_hammer_hit"};
    float _maxDashDistance = 2;
    float _dashSpeed = 6;
    // The share of the lunge covered, by the strike's normalised time.
    engine::AnimationCurve _dashCurve;
    float _distanceAttack = 1;
    float _durationCharger = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    engine::Ref<engine::Transform> _swingRoot;
    // Attack time from the start of the wind-up.
    float _swingStartTime = 0.5f;
    float _swingEndTime = 0.5f;
    engine::Ref<Orvik::FX::FXItem> _swingFX;
    bool _swingFXPlayed = false;
    engine::Ref<engine::Transform> _weaponJoint;
    engine::Vector3 _weaponJointPos{0, 0, 0};
    engine::Quaternion _weaponJointRot = engine::QuaternionIdentity;
    bool _isAttackDone = false;
    float _distanceToCharacterDash = 0;
    engine::Vector3 _beginPositionDash{0, 0, 0};
    bool _dashInProgress = false;
    bool _gettingCloser = false;

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    // Starts the swing once past _swingStartTime, stops it past _swingEndTime.
    void SwingWindow(float time);
};

}  // namespace Orvik::RuntimeFlow
