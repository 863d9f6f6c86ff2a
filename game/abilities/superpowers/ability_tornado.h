#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/flying_body_trajectory_range.h"
#include "game/combat/i_attacker.h"
#include "game/data/fx_type.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class AbilityTornadoSpecialObject;
class Character;
class IFlyingBody;

// One special object a launch may bring in, and its weight among the others.
struct SpecialObject {
    void Reflect(engine::Fields& f);
    int spawnChance = 0;
    engine::Ref<AbilityTornadoSpecialObject> specialObject;
};

// The Tornado superpower: the hero rises facing right inside a tornado; every enemy and street
// prop within reach is lifted and circles it on an orbit of its own, sometimes joined by a special
// object flying in from the side; then all bodies drop, the enemies taking the tornado's damage
// as they land, and the hero lands. Waits are on game time; god mode ends with the removal.
class AbilityTornado : public Ability, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // The hero's, while the superpower runs; none for a copy that never launched.
    engine::Transform* transform() const override;

    // The index of the special object a launch brings, -1 for none. The first launch on the device
    // brings entry 0 and notes "TORNADO_FIRST_LAUNCH"; later ones draw by the chance and weights.
    int ChooseSpecialObject();

    Orvik::FX::FXType TornadoFX = Orvik::FX::FXType::None;
    engine::Vector3 TornadoOffset{0, 0, 0};
    Orvik::FX::FXType HandsFX = Orvik::FX::FXType::None;
    Orvik::FX::FXType EyesFX = Orvik::FX::FXType::None;
    int specialObjectSpawnChance = 50;  // percent
    std::vector<SpecialObject> specialObjects;
    float risingTime = 1;
    float glowFXsTime = 0.8f;
    float flyingBodiesRisingTime = 1;
    float flyingBodiesFlyingTime = 1;
    float landingDelay = 0.1f;
    float landingTime = 1;
    FlyingBodyTrajectoryRange trajectorySetup;
    float CamRiseDuration = 1, CamLandingDuration = 1;
    float CamOffsetBack = 1, CamOffsetUp = 1;
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;
    float damageMultiply = 1;
    float affectRadius = 4;  // world units along the street

    // The landing damage of every dropped enemy, shared by all copies and written at each launch.
    static float damage;

    engine::Ref<Character> _character;
    float riseLength = 0, flyingLength = 0, landingLength = 0;
    int specialObject = -1;
    engine::RoutineHandle hpBarFollow;

    static constexpr const char* kFirstLaunchKey = "TORNADO_FIRST_LAUNCH";
    // How far beside the camera rig a special object appears.
    static constexpr float kSpecialObjectSide = 8;

private:
    engine::Routine LaunchRoutine(engine::Ref<AbilityTornado> self);
    // The enemies and props within reach, and the special object; each lifted once.
    std::vector<IFlyingBody*> GatherBodies(Character& hero);
    void SpeedRequest(float clipLength, float time);

    std::vector<engine::Ref<Orvik::FX::FXItem>> _glows;  // hands, eyes and the tornado
    engine::Tween _camZ, _camY;
};

}  // namespace Orvik::RuntimeFlow
