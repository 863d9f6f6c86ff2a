#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

class Character;

// The Space Dunk superpower: the hero faces right in god mode without input and plays a dunk in
// four phases stretched to fixed lengths: it waits for the jump while a meteor flies into its
// hands, catches it while the camera pulls back, turns, and hits the ground as the camera returns,
// where an explosion hits and throws every enemy within reach. Besides the enemies' slow motion
// and the world fade, the whole game slows along a curve over the dunk, through a time-scale
// request of its own; the waits count game time, so that slow motion stretches them. God mode ends
// a little after the removal, on game time.
class SuperpowerSpaceDunk : public Ability, public IAttacker {
public:
    SuperpowerSpaceDunk() { abilityID = Orvik::Data::AbilityData::ItemID::SPACE_DUNK; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // The hero's, while the superpower runs.
    engine::Transform* transform() const override;

    // The length of the dunk over which the time scale follows slowmotionCurve.
    float Duration() const;

    float meteor_Scale = 1;
    engine::Vector3 meteor_Offset{0, 0, 0};  // from the hands point
    engine::Vector3 explosion_Offset{0, 0, 0};
    std::string MeteorFlyAudioclipName;
    std::string ExplosionAudioclipName = "grenade_launcher_explosion";
    // The game's time scale over the dunk's progress, 0 to 1; every key above 0.
    engine::AnimationCurve slowmotionCurve;
    float waitForJumpTime = 0.5f;
    float catchTime = 1;
    float turnOnTime = 0.4f;
    float crushTime = 0.8f;
    float explosionTimeOffset = 0.05f;  // before the end of the hit phase
    float deleteBallTimeOffset = 0.05f;
    float deleteFXTimeOffset = 0.05f;
    float endDelay = 0.2f;
    float CamRiseDuration = 1, CamLandingDuration = 1;
    float CamOffsetBack = 1, CamOffsetUp = 1;
    float ShakeForce = 1;
    float damageMultiply = 1;
    float damageDistance = 4;
    engine::Vector2 MinMaxForce{0, 0};  // either order
    float _postTimeGodeModeOff = 0.2f;  // seconds of game time
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;

    engine::Ref<Character> _character;
    float waitForJumpLength = 0, catchLength = 0, turnOnLength = 0, crushLength = 0;
    engine::Ref<engine::Transform> meteor_dummy;
    engine::Tween slowmo;
    float timescale = 0;  // the dunk's progress
    engine::RoutineHandle hpBarFollow;

    // The least time scale the dunk asks: its tween runs on game time, so a request of 0 would
    // stop it and leave the game frozen.
    static constexpr float kLeastTimeScale = 0.05f;
    // Seconds after which an enemy that the explosion threw, and that survived, gets up.
    static constexpr float kGetUpDelay = 3;

private:
    engine::Routine Launch(engine::Ref<SuperpowerSpaceDunk> self);
    // Hits and throws every enemy of the street's queues within damageDistance of the hero.
    void Explode(Character& hero);
    void SpeedRequest(float clipLength, float time);

    engine::Tween _camZ, _camY;
};

}  // namespace Orvik::RuntimeFlow
