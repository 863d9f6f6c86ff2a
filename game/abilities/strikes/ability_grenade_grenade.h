#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/combat/i_attacker.h"

namespace engine {
class Collider;
}

namespace Orvik::RuntimeFlow {

class AbilityGrenade;
class Character;
class Enemy;

// One grenade of the grenades ability: it first flies into the hero's head, then waits hidden to be
// thrown in an arc along the street. In the air it blows up on touching an enemy and pushes the
// ones around away; on the ground it blows up after its fuse or as soon as an enemy comes near.
// It is never destroyed while its ability lives: once blown up it is ready for the next throw.
class AbilityGrenadeGrenade : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void Init(Character& character, AbilityGrenade& handler);
    // The flight from where it is into the hero's head, `delay` seconds (scaled) from now.
    void InitialLaunch(float delay);
    // A throw `delay` seconds (scaled) from now, `addedXDistance` longer than the first grenade's.
    void Launch(float delay, float addedXDistance);
    // Ends a running fuse and lights one of `timeToExplode` seconds (0: at the next tween update).
    void Explode(float timeToExplode, bool needPushForce);
    // The enemies of every side queue of the hero whose x lies within explosionRadius of its
    // own, both ends included.
    std::vector<Enemy*> AffectedEnemies() const;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Transform* transform() const override { return Behaviour::transform(); }

    float initFlyTime = 1;
    float characterScaleTime = 0.2f;
    engine::Ease scaleEase = engine::Ease::Linear;
    float characterScale = 0.25f;
    float maxHeightOffset = 5;  // above the head, at the top of the arc
    float flyTime = 1;
    engine::AnimationCurve yCurve;  // height over seconds of the throw, rebuilt at every throw
    engine::AnimationCurve xCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float xDistance = 5;
    float explosionRadius = 1;  // half width along the street
    float explosionTime = 0.75f;
    float collisionForce = 0;
    float duration = 0.2f;
    float delay = 0;
    engine::Ref<engine::ParticleSystem> explosionFX;
    engine::Ref<engine::GameObject> visual;
    engine::Ref<engine::GameObject> sparkles;

    bool launched = false;
    float xLaunchDistance = 0;
    bool canBeLaunched = true;
    bool initLaunch = false;
    engine::Vector3 finalInitLaunchPos{0, 0, 0};
    engine::Vector3 startInitLaunchPos{0, 0, 0};
    bool onGround = false;
    engine::Ref<AbilityGrenade> handler;
    engine::Ref<Character> character;
    engine::Tween explodeTimeTween;
    float passedTime = 0;
    engine::Vector3 startLaunchPos{0, 0, 0};
    float xLaunchDirection = 1;

private:
    void Blast(bool needPushForce);
    // Where the arc of the current throw is `t` seconds in.
    engine::Vector3 ArcPoint(float t) const;

    engine::Tween launchTimer_;
};

}  // namespace Orvik::RuntimeFlow
