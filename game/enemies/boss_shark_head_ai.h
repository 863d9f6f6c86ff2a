#pragma once

#include <map>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/enemies/ai.h"
#include "game/enemies/boss_shark_line_aim.h"

namespace Orvik::RuntimeFlow {

// The shark-head: surfaces from the water at the nearest bridge while the camera holds on it and
// the hero can neither act nor be hurt, then runs at the hero, crouches while a warning circle
// drifts after the hero, leaps onto the circle, aims a line, turns and runs along it biting at a
// fixed rate, idles and starts over.
class BossSharkHeadAI : public AI {
public:
    enum class AttackState : int { isPreJumped = 0, isJumped = 1, isTeeth = 2 };
    ENGINE_ENUM_NAMES_FRIEND(AttackState, isPreJumped, isJumped, isTeeth)

    void Reflect(engine::Fields& f);

    // The hero as the target (taken from the level when there is none); null otherwise.
    Character* character();
    State stateAction() const { return _state; }
    // A different value: timer 0 and the read-once start flag set.
    void SetStateAction(State value);
    // The start flag, cleared by reading it.
    bool isStartedStateAction();

    void OnSetup() override;
    void OnDeath() override;
    void OnActiveRagdoll() override;
    void OnDeactiveRagdoll() override;
    void OnFly() override;
    std::string TemplateFault() const override;

    // The bridge of the live chunks' markers nearest in x; the first of equals; null for none.
    engine::Transform* FindNearestBridge(engine::Vector3 fromPosition);
    void AimLine();
    void AimWarning();
    // The leap's end: the landing hit unless the body went limp, then the aim phase.
    void Land();
    // Whether the hero is still held immune and deaf by the entrance.
    bool HoldsHero() const { return heldHero.get() != nullptr; }

    float _openDelay = 1.2f;
    float _openDuration = 1;
    float _startDelay = 1.28f;
    float _sparyStartDuration = 0.7f;
    float _endAnimOffset = -1.69f;
    engine::Ref<engine::Transform> _sprayTransform;
    float _distanceCamera = 12;
    float _jumpDistance = 4;
    float _jumpDamageRadius = 2;
    float _jumpDamageMultiplyer = 0.5f;
    float _timeBeforeJump = 1;
    float _flyJumpSpeed = 1;
    float _timeFlyJumpAnim = 1.48f;
    float _rotationSpeed = 0.5f;
    engine::Ref<engine::GameObject> _warningAim;
    engine::Ref<engine::SkinnedMeshRenderer> _headTransform;
    engine::Ref<BossSharkLineAim> _teethAttackAim;
    float _distanceAttack = 6;
    float _timeBeforeAttack = 1;
    float _teethDamageMultiplyer = 0.1f;
    float _teethFrequencyMesh = 4;
    float _teethAfterTimeIdle = 1.5f;
    float _teethAttackLength = 0.5f;
    float _teethDamageOffset = 0.3f;
    AttackState isJumped = AttackState::isTeeth;
    std::map<std::string, float> animationLengths;
    bool _isStartedStateAction = false;
    bool isJumpAppear = false;
    engine::Ref<BossSharkLineAim> currentAim;
    engine::Ref<engine::GameObject> currentWarning;
    bool isAimLine = false;
    int _attackTeeth = -1;
    float _startAttackPosition = 0;
    engine::Tween jumpTween;
    engine::Tween rotationTween;

    static constexpr const char* kWaterJumpClip = "SharkHeadWaterJump";
    static constexpr const char* kJumpAttackClip = "SharkHeadJumpAttack";
    static constexpr const char* kWarningChild = "WarningZoneCircleAnimation";

protected:
    void Update() override;
    void OnDestroy() override;

private:
    float ClipLength(const char* name) const;
    void StepAppear();
    void StepAppearing();
    void StepMove();
    void StepWait();
    void StepSuperAttack();
    void StepAttack();
    void SetJaw(float weight);
    void SetHeadAlpha(float alpha);
    // The ragdoll, tornado and death hook: inert, the jaws shut, both telegraphs gone.
    void Stop();
    // Gives the hero back damage and taps, when the entrance still holds them.
    void ReleaseHero();
    void DestroyAim();
    void DestroyWarning();

    // The hero the entrance made immune and deaf, until it lets go.
    engine::Ref<Character> heldHero;
};

}  // namespace Orvik::RuntimeFlow
