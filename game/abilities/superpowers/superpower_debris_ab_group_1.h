#pragma once

#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/i_attacker.h"
#include "game/core/shake.h"
#include "game/core/utility/action_timeline.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The default superpower, the super punch: the hero stands facing right in god mode without
// input and plays one punch along a timeline on real time. Its events, placed in the asset, call
// OnBegin (enemies slow down, the world dims), OnShockwave (two damage fronts run out along the
// street, the enemies speed up again, the world comes back, the camera shakes) and OnEnd (the
// superpower removes itself and the input comes back). God mode ends a little later, on real
// time.
//
// The asset must bind an event to OnEnd, and begin, shock wave and end must come in that order:
// the launch relies on its end to give the hero back.
class SuperpowerDebris_ABGroup_1 : public Ability, public IAttacker {
public:
    SuperpowerDebris_ABGroup_1() { abilityID = Orvik::Data::AbilityData::ItemID::SUPER_PUNCH; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    void OnBegin();
    void OnShockwave();
    void OnEnd();

    // The hero's, while the superpower runs.
    engine::Transform* transform() const override;

    ActionTimeline _lifetime;
    engine::AnimationCurve _lifeTimeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::GameObject> _shockwaveFX;
    float _shockwaveSpeed = 5;  // world units per second of game time
    float _damageMultiplier = 1.2f;
    float _physicForce = 100;
    Shake shake;
    float _postTimeGodeModeOff = 0.2f;  // seconds of real time
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;
    engine::RoutineHandle hpBarTrack;
    float normalizeScale = 0.45f;  // share of the timeline over which the trails grow
    float trailFade = 0.2f;        // seconds
    engine::Ref<Character> _character;
    std::vector<engine::Ref<engine::ParticleSystem>> systems;

    // How far a front runs before it stops, in world units.
    static constexpr float kFrontReach = 30;
    // Seconds after which an enemy that a front threw, and that survived, gets up.
    static constexpr float kGetUpDelay = 3;

private:
    void PushDerbis(engine::Vector3 direction);
    void StartTrails(Character& character);
    // Refuses an asset that does not give the hero back, or whose events are out of order.
    void CheckLifetime(engine::ReadContext& ctx) const;

    // One damage front: it runs from `origin` along `side` and hits, once each, the enemies of the
    // hero's side queues on that side that it passes. `attacker` stands for the superpower: the
    // front runs on after the copy has left the hero.
    static engine::Routine DoDamage(engine::Ref<Character> character, engine::Vector3 origin,
                                    engine::Vector3 side,
                                    std::shared_ptr<SuperpowerDebris_ABGroup_1> attacker, float speed,
                                    float damageMultiplier, float physicForce);

    // The slow motion ends and the world comes back once per launch, though both fronts start.
    bool _pushedBack = false;
};

}  // namespace Orvik::RuntimeFlow
