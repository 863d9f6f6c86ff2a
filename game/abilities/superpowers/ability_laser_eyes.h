#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/i_attacker.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

class AbilityLaserEyes;
class Character;
class Enemy;

// The beam's point of impact: it follows the superpower's curves, hits each enemy of the street
// span under it once as its x passes them, and flings the ones it kills.
class AbilityLaserEyes_Flare : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        f("DisableLoop", DisableLoop);
        f("Stop", Stop);
        f("DestroyByDelay", DestroyByDelay);
        f("DestroyDelay", DestroyDelay);
    }

    void Init(float damage, engine::Transform* follow, engine::Transform* head, AbilityLaserEyes* data,
              std::optional<bool> onGround);
    // Places the flare at `lifetime` (0 to 1) of the fire phase; returns the flare to go on with:
    // this one, a replacement made where the beam crosses between spans, or null (the beam ends).
    AbilityLaserEyes_Flare* SetPosition(AbilityLaserEyes& ability, float lifetime);
    // The particles stop, the children are let go to live out DestroyDelay, the flare goes.
    void DestroyFlare();

    void Update() override;
    engine::Transform* transform() const override { return Behaviour::transform(); }

    std::vector<engine::Ref<engine::ParticleSystem>> DisableLoop;
    std::vector<engine::Ref<engine::ParticleSystem>> Stop;
    std::vector<engine::Ref<engine::GameObject>> DestroyByDelay;
    float DestroyDelay = 0.5f;
    float damage = 0;
    std::vector<engine::Ref<Enemy>> _affectedEnemies;
    engine::Ref<engine::Transform> follow;
    engine::Ref<AbilityLaserEyes> data;
    engine::Ref<engine::Transform> head;
    std::optional<bool> onGround;
    std::shared_ptr<World::VerticalDomain> followVerticalDomain;
    std::shared_ptr<World::VerticalDomain> nhVerticalDomain;

private:
    bool destroyed_ = false;
};

// The Laser Eyes superpower: the hero rises facing right while the camera pulls back, then a
// beam from its head sweeps the street along the asset's curves for a span of real time, hitting
// what it passes; the hero lands. God mode and the blocked input end with the removal.
class AbilityLaserEyes : public Ability, public IAttacker {
public:
    AbilityLaserEyes() { abilityID = Orvik::Data::AbilityData::ItemID::LASER_EYES; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;
    engine::Transform* transform() const override;

    // A new flare at the head with a damage roll of its own.
    engine::Transform* RunFlare(engine::Transform* head, std::optional<bool> onGround);

    engine::AnimationCurve HeadRotationForce;
    engine::Vector3 headBoneRotation{0, 0, 0};
    engine::Vector3 traceRotation{0, 0, 0};
    engine::Vector3 traceScaling{0, 0, 0};
    engine::Vector3 traceOffset{0, 0, 0};
    float risingTime = 1;
    float fireTime = 1;  // real seconds, landingDelay included
    float landingDelay = 0.1f;
    float landingTime = 1;
    engine::AnimationCurve HorizontalPath;
    engine::AnimationCurve VerticalPath;
    float xOffsetMultiply = 6;
    float zOffsetMultiply = 1;
    float CamRiseDuration = 1, CamLandingDuration = 1;
    float CamOffsetBack = 1, CamOffsetUp = 1;
    float damageMultiply = 1;
    float hitOffset = 0.04f;
    engine::Ref<AbilityLaserEyes_Flare> _laserFlare;
    // An object with a particle system at its root.
    engine::Ref<engine::GameObject> _laserTrace;
    engine::Vector3 ForceDirection{0, 1, 0};
    engine::Vector2 MinMaxForce{0, 0};
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;

    engine::Ref<Character> _character;
    float riseLength = 0, fireLength = 0, landingLength = 0;
    engine::RoutineHandle hpBarFollow;
    engine::Ref<engine::Transform> trace;

private:
    engine::Routine LaunchRoutine(engine::Ref<AbilityLaserEyes> self);
    void PlaceTrace(engine::Transform* head, engine::Transform* flare);

    engine::Tween _camZ, _camY;
};

}  // namespace Orvik::RuntimeFlow
