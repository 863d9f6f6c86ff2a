#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/attack.h"
#include "game/combat/fx_attack.h"
#include "game/combat/ragdoll.h"
#include "game/data/bone_type.h"
#include "game/data/fx_type.h"

class Spot;
class TallObject;

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Enemy;

// The hero's punch, one asset per combo step. A tap becomes a punch in place at an enemy within
// reach, a dash at the nearest enemy of that side ending in the punch, a step forward punching the
// air, or a back-dash out of a danger circle or away from an enemy behind the tap; Process runs
// the move frame by frame. The asset is shared by the table and the hero, so the run-time state
// below lives in it and Prepare resets it.
class PunchAttack : public Attack {
public:
    PunchAttack();

    void Reflect(engine::Fields& f);

    float CommboTimer() const override { return _commboTimer; }
    // Whether a live enemy of the level lies on the tapped side nearer than the reach.
    bool IsPossible(engine::Vector2Int direction, Character& hero, Location& location) override;
    void Prepare() override;
    // The tap decision.
    void Do(engine::Vector2Int direction, Character& hero, Location& location) override;
    AttackResult Process(engine::Vector2Int direction, Character& hero, Location& location) override;
    // Between punches a lasting swing effect keeps its trails off.
    void OnIdle() override;
    // Takes the swing effect away at once.
    void DisableSwings() override;
    void Discard(Character& hero) override;

    // The kill impulse: a random spread of _directionForce in the hero's frame, on _targetForce.
    virtual void ApplyForce(Character& hero, Enemy& enemy, float force);
    // The kill spin about _torqueAxis on _targetTorque.
    void ApplyTorque(Character& hero, Enemy& enemy, float force);

    // The hit of the running punch on every target: one roll, each target's armour, the abilities'
    // Influnce, then the enemy's intake.
    void DoDamage(engine::Vector2Int direction, Character& hero, Location& location);
    // The hit on one enemy (a mid-air knock): no weapon factor, no effect of its own.
    void DoDamage(Enemy* enemy, Location* location, bool allowMeter);

    // The hit effect at the striking hand, played along `direction`.
    void PlayFX(Character& hero, engine::Vector3 direction);
    // Shows the lasting swing effect when the selected ability keeps one on the hand; of the
    // attacks of one combo only the first on each hand shows it.
    void ActivateSwings();
    // Stops the lasting swing effect and hands it back a second later.
    void DeactivateSwings();

    // The stored hero; when none is stored, the current level's hero (stored then).
    Character* character();
    void SetCharacter(Character* hero);
    const std::vector<engine::Ref<Enemy>>& Targets() const { return _targets; }
    float BackdashDuration() const { return _backoffDistance / _backoffSpeed; }
    // A tap from the ground towards a raised platform inside one of its jump bands, or from the
    // platform away from its centre, becomes a jump along the band's hero spot: FlyUp or FlyDown.
    // False with nothing changed otherwise, also during a jump.
    bool CheckVerticalGameplay(engine::Vector2Int direction, Character& hero, Location& location);

    // The in-place punch's forward step: _force scaled by the first target's impact factor.
    float Force() const;
    // The entries of the punch and swing sets for the stored hero; null without a hero or entry.
    const Orvik::FX::AttackFXContainer* Punch();
    const Orvik::FX::AttackFXContainer* Swing();

    // Stored with the asset.
    float _commboTimer = 0.5f;
    std::string _animationState = "Atack 0";
    std::string _animationBackwardState = "Backward";
    float _crossFadeAnimationState = 0.2f;
    engine::AnimationCurve _animationCurve;
    float _duration = 1;
    engine::AnimationCurve _moveAttackCurve;
    engine::AnimationCurve _forceAttackCurve;  // read by nothing
    float _damageOffset = 1;
    float _dashCrossFadeAnimation = 0.2f;
    float _dashDistance = 1;
    float _dashSpeed = 8;
    engine::AnimationCurve _dashCurve;  // read by nothing
    float _dashAnimationMoveOrAttack = 0.5f;
    float _dashDuration = 0.3f;
    engine::AnimationCurve _dashAnimationCurve;
    float _dashDamageOffset = 0.5f;
    Orvik::FX::FXType dashType = Orvik::FX::FXType::Dash;
    float dashFxThreshold = 1;
    float _moveDistance = 4;
    float _moveDuration = 0.7f;
    engine::AnimationCurve _moveCurve;
    float _backoffDistance = 3;
    float _backoffSpeed = 8;
    engine::AnimationCurve _backoffCurve;
    Orvik::FX::FXType backDashType = Orvik::FX::FXType::BackDash;
    float _force = 1;
    float _durationForce = 0.2f;  // read by nothing while running
    engine::Ref<Orvik::FX::FXAttack> fXPunchAttackTemplate;
    engine::Ref<Orvik::FX::FXAttack> fXPunchAttackBonusTemplate;
    engine::Ref<Orvik::FX::FXAttack> fXPunchAttack;  // chosen by Prepare
    engine::Ref<Orvik::FX::FXAttack> fXSwingAttack;
    float jumpPunchFXOffset_Y = 0;  // the mid-air punch effect an enemy plays when knocked
    float jumpPunchFXOffset_X = 0;
    BoneType _targetForce = BoneType::Body;
    engine::Vector3 _directionForce{0, 0, 1};
    float _verticalAngle = 20;    // degrees
    float _horizontalAngle = 90;  // degrees
    float _minForce = 10;
    float _maxForce = 20;
    BoneType _targetTorque = BoneType::Body;
    engine::Vector3 _torqueAxis{0, 1, 0};
    engine::Vector2 _torque{20, 50};
    engine::ForceMode _forceMode = engine::ForceMode::Impulse;
    engine::Vector3 LastForceDirection{0, 0, 0};  // run time
    engine::Vector3 LastForceOrgin{0, 0, 0};      // run time
    float _shakeForcePunch = 0.2f;
    float _shakeForceDeath = 1;

    // Run time.
    float _time = 0;
    float _chargeDistance = 0;
    engine::Vector3 _fromPosition{0, 0, 0};
    std::vector<engine::Ref<Enemy>> _targets;
    bool _targetsSet = false;  // false until a tap looked for targets
    bool _isDamaged = false;
    std::vector<engine::Vector3> _targetPositions;
    // The striking bone, looked up in its body when used: a bone lives inside its body's list.
    BoneType _bone = BoneType::None;
    engine::Ref<::Ragdoll> _boneBody;
    engine::Ref<Orvik::FX::FXItem> swingFX;
    BoneType swingFxBoneType = BoneType::None;
    engine::Ref<Character> _character;
    float _dashTime = 0;
    engine::Vector3 _beginDashPosition{0, 0, 0};
    engine::Vector3 _endDashPosition{0, 0, 0};
    engine::Vector3 _endAttackPosition{0, 0, 0};
    engine::Ref<Orvik::FX::FXItem> dashFx;
    engine::Ref<Orvik::FX::FXItem> backDashFx;
    bool isFlying = false;
    engine::Ref<TallObject> activeTall;
    Spot* activeSpot = nullptr;  // one of activeTall's spots
    float lifeFly = 1;
    float evulateFly = 1;
    float flyDuration = 1;
    bool hasConstantSwing = false;

private:
    // The first enemy of each side layer towards direction.x within reach, nearest first.
    std::vector<engine::Ref<Enemy>> FindTargets(engine::Vector2Int direction, Character& hero) const;
    void CrossFade(Character& hero, const std::string& state, float duration, float normalizedTime);
    void PlaySound(const std::string& group) const;
    void SetBoneEmission(bool value);
    // The striking bone of the punch set's entry, switched on.
    void TakeBone(Character& hero);
    // A swing effect of the punch unless the ability keeps a lasting one.
    void ShowSwing(Character& hero);
    void PutSwingAway();
    void SwitchSwingTrails(bool emitting);
    // Armour, the Influnce hooks and the intake for one target; whether it died.
    struct Hit {
        bool dead = false;
        bool last = false;
    };
    Hit HitOne(Character& hero, Enemy& enemy, float damage, bool isCrit, float weaponFactor);
    void AfterKill(Character& hero, Enemy& enemy, bool last);
    // The combo counter takes one step per punch; god mode counts none.
    void CountComboHit(Character& hero);
    std::string SpeedKey() const;
    // The flight along activeSpot's path, invulnerable, knocking one enemy on the way; control
    // comes back after ConrolReleseNormalized of it.
    void StartJump(engine::Vector2Int direction, Character& hero, Location& location, bool up);
    // Done once control is back, while the flight may go on.
    AttackResult FlyEnd();

    // Effects put away by DeactivateSwings, not yet handed back.
    struct PutAway {
        engine::Ref<Orvik::FX::FXItem> item;
        engine::Ref<engine::Transform> parent;
    };
    std::vector<PutAway> _putAway;
};

}  // namespace Orvik::RuntimeFlow
