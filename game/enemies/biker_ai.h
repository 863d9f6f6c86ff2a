#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/enemies/ai.h"

namespace Orvik::RuntimeFlow {

// The biker: never queues. It rides across the street past the hero, looking at him and then
// ahead while it pulls a wheelie, and out of view; beside the screen edge it waits while a marker
// follows the hero, locks and flashes; then it rides back in on a curve to the marker and
// explodes there, dying and hurting a hero still within reach. Bikers take depth lanes in turn.
class BikerAI : public AI {
public:
    void Reflect(engine::Fields& f);

    // Out of the hero's queues for good; the base's set-up is not run.
    void OnSetup() override;
    bool NeedDamageAnimation(IAttacker*) override { return false; }
    void OnDamage(float, IAttacker*, AttackType) override {}
    void OnDeath() override {}
    void ReturnToBounds(engine::Vector3, int, float) override {}
    void UpdatePosition(float) override {}
    std::string TemplateFault() const override;

    // The level's living hero, or null.
    ITarget* FindTargetLocal();

    engine::Ref<engine::Transform> head;
    float yOffset = 0.5f;
    engine::Ref<engine::Animator> bodyAnimator;
    std::vector<engine::Ref<engine::Renderer>> bikeParts;
    std::vector<engine::Ref<engine::Renderer>> shadowCasters;
    float lookAtTime = 1;
    float lookBacktime = 1;
    engine::Ease lookBackEase = engine::Ease::OutCirc;
    engine::Ref<engine::ParticleSystem> dustFx;
    float accelStartTime = 0.7f;
    float accelTime = 0.5f;
    float accelSpeedAdd = 1;
    float accelYOffset = 0.2f;
    float accelXRot = 10;  // degrees
    float accelValue = 0;  // the wheelie's strength, 0..1
    float delayBeforeStartAim = 0.5f;
    float appearY = 0.7f;
    float appearOffsetX = 2;
    float distanceAttack = 1;
    engine::Ease suicideEase = engine::Ease::OutExpo;
    engine::Ref<engine::Transform> warning;
    std::vector<engine::Ref<engine::TweenAnimation>> warnings;
    engine::Ref<engine::Transform> warningNotification;
    engine::Ref<engine::ParticleSystem> smokeFx;
    engine::Ref<engine::ParticleSystem> trailFx;
    float explosionForce = 100;
    engine::Vector2 explosionVectorX{-0.5f, 0.5f};
    engine::Vector2 explosionVectorZ{-0.5f, 0.5f};
    float explosionNormalY = 1;
    engine::Vector2 fromToTiltAngle{-30, -60};  // degrees
    float explosionYOffset = 1;
    std::vector<float> offsetQueue{-1, 0, 1};  // multiples of the world forward vector
    float deathSoundOffset = 0.08f;
    bool deathSoundPlayed = false;
    // Bikers made so far in the process; only the tests' reset of statics clears it.
    static int offsetValue;
    engine::Vector3 currentUnitOffset{0, 0, 0};
    bool doOffset = false;
    engine::Tween lookBackTween;
    std::array<engine::Plane, 6> _planes{};
    engine::Tween tweenkerDoPath;
    // The depth it rides at before its lane: where it was spawned.
    float rideDepth = 0;

protected:
    void Awake() override;
    void Update() override;
    // A biker gone before its run ended takes its detached marker and its range with it.
    void OnDestroy() override;

private:
    // +1 riding towards greater x, else -1.
    float Side();
    engine::Vector3 ParkingPoint();
    void Park();
    void Ride();
    // Whether the unit box at the biker lies wholly outside the camera's view.
    bool OutOfView();
    void StartRun();
    void RunStep();
    void Explode();
    static void SetEmitting(engine::ParticleSystem* fx, bool on);
    static void SetShown(engine::Component* part, bool shown);

    bool lookBackStarted = false;
    float runClock = 0;
};

}  // namespace Orvik::RuntimeFlow
