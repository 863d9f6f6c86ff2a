#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

class Character;

// The Hand of God superpower: the hero faces right in god mode without input and raises its
// hand, its pose scrubbed along a curve on real time, while the enemies slow down. After a wait
// meteors appear at fixed offsets from the hero and fall; each one that reaches the ground
// explodes, hits and throws the enemies near its impact and goes. Everything counts real time,
// so neither the slow motion nor the game's time scale changes the pace. The superpower removes
// itself once the last meteor has landed; god mode ends a little later, on real time.
class SuperpowerHandOfGod_ABGroup_1 : public Ability {
public:
    SuperpowerHandOfGod_ABGroup_1() { abilityID = Orvik::Data::AbilityData::ItemID::HAND_OF_GOD; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // One impact at `origin`: a roll of the hero's punch times _damageMultiplier for every enemy of
    // the street's queues within `radius`, and a throw for each.
    void DoDamage(Character& character, engine::Vector3 origin, float radius);

    engine::Ref<engine::GameObject> _debrisPrefab;
    Orvik::FX::FXType _debrisExplosion = Orvik::FX::FXType::MeteorExplosion;
    float _debrisSizeMin = 1, _debrisSizeMax = 2;
    // The elapsed share of animationTime to the normalised time of the hand pose.
    engine::AnimationCurve normalizedAnimation = engine::AnimationCurve::Constant(0, 1, 1);
    float animationTime = 1.5f;                      // seconds of real time
    float _waitDebris = 3;                           // seconds of real time from the launch to the meteors
    float _delayDebrisDestory = 0.5f;                // seconds a landed meteor lingers
    std::vector<engine::Vector3> _debrisPositions;   // one meteor each, from the hero's position
    engine::Vector3 _debrisDirection{0, -1, 0};      // normalised before use; must point down
    float _debrisSpeedMin = 2, _debrisSpeedMax = 2;  // world units per second of real time
    float _damageRadius = 1;
    float _damageMultiplier = 2;
    float _physicForce = 100;
    float _userControlReleseDelay = 3;  // seconds of real time from the launch to the input
    float _postTimeGodeModeOff = 0.2f;  // seconds of real time
    SuperpunchSlowmo superpunchSlowmo;
    Orvik::FX::FXType handFx = Orvik::FX::FXType::HandOfGod_ABGroup_1;
    engine::RoutineHandle hpBarTrack;
    engine::Ref<Character> _character;
    double launchTime = 0;  // real time since start-up

    // A meteor that has not landed after this many seconds of real time lands where it is: one
    // caught on something that never lets it below its ground would keep the hero held for ever.
    static constexpr float kLongestFall = 5;
    // Seconds after which an enemy that an impact threw, and that survived, gets up.
    static constexpr float kGetUpDelay = 3;
    // Half the depth of the band around the hero in which meteors land on the street's spans.
    static constexpr float kDepthBand = 3;

private:
    engine::Routine Launch(engine::Ref<SuperpowerHandOfGod_ABGroup_1> self);
    // The hand pose at the normalised time the curve gives for the share of animationTime since
    // the launch; nothing on a controller without the pose (the menu's).
    void PlayHandPose(Character& hero, double now);
    void EndHandPose(Character& hero);
    // The height a meteor at `position` lands at.
    float GroundHeight(const Character& hero, engine::Vector3 position) const;
};

}  // namespace Orvik::RuntimeFlow
