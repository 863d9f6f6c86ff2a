#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/enemies/ai.h"
#include "game/enemies/thug_aim.h"

class ActionTimelineEvent;

namespace Orvik::RuntimeFlow {

// The crusher thug: leaps off screen, hovers unseen over the hero behind a landing circle that
// follows him, drops on the spot, steps back and charges along the ground, pauses and leaps
// again. Airborne it shrugs off stuns; charging, the finisher wave's wave.
class CrusherThugAI : public AI {
public:
    void Reflect(engine::Fields& f);

    // Timer 0, a leap next in the jump style, the telegraph hidden; the target stays.
    void ResetState() override;
    // The queue's requests to look again are ignored.
    void RefindTarget() override {}
    // The base's set-up, then out of the queue: a new crusher starts with the hover.
    void OnSetup() override;
    void OnDeath() override;
    // True for a stun while leaping, hovering or landing.
    bool IgnoreAffector(Affector* affector) override;
    // A stun hides the telegraph.
    void OnAddAffector(Affector* affector) override;
    void OnActiveRagdoll() override;
    void OnFly() override { OnActiveRagdoll(); }
    std::string TemplateFault() const override;

    // Shows or hides the ground telegraph; never shown while the attack is frozen.
    void Aim(bool isAim);
    void OnEnd() { Aim(false); }
    // The controller's exit from "AttackStop" to "State" does this on its own: no clip event
    // carries the timeline event.
    void OnEndGroundAttack(const ActionTimelineEvent& event);

    float _followDuration = 4;
    float _followSpeed = 3;
    float _accelerationTime = 1;
    float _timeToStartFollow = 0.2f;
    float _timeToStopFollow = 0.5f;
    float _landingWarningTime = 0.3f;
    engine::Ref<engine::GameObject> _landingIndicator;
    engine::Ref<engine::GameObject> _landingWarning;
    float _landingDuration = 1;
    float _normalizedDamageTime = 0.8f;
    float _damageRadius = 3;
    engine::Vector3 _fxOffset{0.5f, 1, 0};  // x forward, y up, z along world z
    float _chargeDuration = 0.1f;
    float _attackSpeed = 3;
    float _groundRadiusDamage = 1;
    float _lenghtAttack = 3;
    float _idleWait = 1;
    engine::Vector3 _groundStartAttackPosition{0, 0, 0};
    engine::Ref<ThugAim> _groundAim;
    float _moveAwaySpeed = 2;
    float _moveAwayDuration = 1;
    float _idleTime = 3;
    float _jumpDuration = 1;
    float _normalizedTimeDisable = 0.2f;
    engine::Ref<engine::ParticleSystem> jumpFX;
    bool _isInitialPositionApplied = false;
    bool _isAttackStarted = false;
    bool _isAttackDone = false;
    float _timeWithoutMoving = 0;
    float _randomFollowDuration = 0;
    float _randomWarningTime = 0;
    float _randomIdleTime = 0;
    int _styleAttack = 0;  // 0 the jump attack, 1 the ground charge
    float _velocityMP = 0;
    float timer = 0;  // the hover's follow delay, on the game's frame time

protected:
    void Awake() override;
    void Update() override;

private:
    void Hover();
    void Land();
    void StepBack();
    void Leap();
    void WindUp();
    void GroundCharge();
    void Pause();
    // The landing's hit frame: the hero's damage, a side queue, the landing's effects.
    void LandingHit();
    void FaceHero();
    void SetImmune(const char* type, bool immune);
    void ShowJumpFX(bool show);
};

}  // namespace Orvik::RuntimeFlow
