#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/i_attacker.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The Tsunami superpower: the hero faces right in god mode without input and rises while the
// camera pulls back and up; it flashes, its eyes glow, and a wave sweeps along a fixed diagonal
// past it. Every enemy of the street the wave passes is hit once, goes limp and rides inside the
// wave on curves of height and depth, tumbling; puddles stay on the ground; the wave goes, the
// carried bodies drop, and the hero lands. Waits count game time; god mode ends a little after the
// removal, on game time.
class SuperpowerTsunami : public Ability, public IAttacker {
public:
    SuperpowerTsunami() { abilityID = Orvik::Data::AbilityData::ItemID::TSUNAMI; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // The hero's, while the superpower runs.
    engine::Transform* transform() const override;

    // One step of the wave at progress `time` (0 to 1): placed, its water faded, the enemies it has
    // passed caught and the caught ones carried.
    void WaveUpdate(engine::Transform* wave, float time);
    bool HasAffactedEnemy(const Enemy* enemy) const;

    // One caught enemy: its progress through the wave, its own speed there and its side offset.
    struct Affacted {
        engine::Ref<Enemy> enemy;
        float progress = 0;
        float speed = 0;
        float side = 0;
    };

    engine::Vector3 eyesFXOffset{0, 0, 0};
    // A child named "Water" with a renderer whose material offers "_Transparency" and
    // "_DissolveOffset".
    engine::Ref<engine::GameObject> wavePrefab;
    engine::AnimationCurve waveRotation;  // extra yaw in degrees
    engine::AnimationCurve waterTransparencyFading;
    engine::AnimationCurve waterDissolveOffset;
    engine::Vector2 wavePath{0, 0};  // distance along waweMuvingDirection at the start and the end
    float beginingTime = 1;
    float flashFXNormalizedTime = 0.8f;
    float waveDelay = 0.3f;
    float waweLifetime = 2;
    float puddlesSpawnNormalizedTime = 0;
    float landingTime = 1;
    float damageMultiply = 1;
    engine::AnimationCurve poseUpByTime;    // a carried body's height, times the wave's y scale
    engine::AnimationCurve poseSideByTime;  // its depth along the wave's forward axis
    float rotationSpeed = 0;                // degrees per second
    float xVelocityFactor = 0;              // sideways drift per unit of side offset, per second
    engine::Vector2 minMaxTimescale{0, 0};  // the range of the caught enemies' own speeds
    float _postTimeGodeModeOff = 0.2f;      // seconds of game time
    float CamRiseDuration = 1, CamLandingDuration = 1;
    float CamOffsetBack = 1, CamOffsetUp = 1;
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;

    engine::Ref<Character> _character;
    engine::RoutineHandle hpBarFollow;
    engine::Vector3 waweMuvingDirection{1, 0, 1};
    float baseDamage = 0;
    float risingLength = 0, attackLength = 0, landingLength = 0;
    engine::Ref<engine::Renderer> waterRenderer;
    std::vector<Affacted> affactedEnemies;

    // The wave's yaw before waveRotation, in degrees.
    static constexpr float kWaveYaw = -135;
    // How far off the wave's middle, in its own units, a caught body rides.
    static constexpr float kSideLimit = 1.7f;
    // Seconds after its catch at which a surviving enemy gets up.
    static constexpr float kGetUpDelay = 4;

private:
    engine::Routine Launch(engine::Ref<SuperpowerTsunami> self);
    void SpeedRequest(float clipLength, float time);
    // The hero's ground point: its x and z at height 0.
    engine::Vector3 GroundPoint() const;
    void Catch(const engine::Transform& wave);
    void Carry(const engine::Transform& wave);
    // The carried bodies fall from where the wave leaves them.
    void ReleaseBodies();

    engine::Tween _camZ, _camY;
};

}  // namespace Orvik::RuntimeFlow
