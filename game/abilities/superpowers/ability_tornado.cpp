/*
 * Lifts nearby enemies, loose props and sometimes a special object into a whirl around the hero,
 * then drops them. OnAdd seizes the hero, starts LaunchRoutine, rolls the damage and chooses the
 * special object; the routine then runs the rise, the flight, the drop and the landing, and
 * removes the ability. GatherBodies picks the bodies once, at the end of the rise, so what comes
 * near later is not caught. The damage is static, so one value is shared by all copies and each
 * launch overwrites it.
 */
#include "game/abilities/superpowers/ability_tornado.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/abilities/superpowers/ability_tornado_thrown_prop.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

float AbilityTornado::damage = 0;

namespace {

using Orvik::FX::FXPool;
using Orvik::FX::FXType;

// The static damage outlives a single launch, so it is registered here to be put back to 0 on a
// static reset.
const engine::StaticReset resetDamage{[] { AbilityTornado::damage = 0; }};

constexpr const char* kRise = "Tornado_Rise";
constexpr const char* kFly = "Tornado_Fly";
constexpr const char* kLanding = "Tornado_Landing";
// Used for the speed requests and again for their release in OnRemove; the two must agree.
constexpr const char* kSpeedKey = "Tornado";

// Every side queue of a street span, in order.
void AddSpan(std::vector<engine::Ref<Enemy>>& out, const World::VerticalDomain* span, bool skipShark) {
    // A null span adds nothing, so callers can pass a failed lookup straight in.
    if (!span) return;
    for (const auto& layer : span->_layers)
        if (layer)
            for (const auto& ref : layer->enemies)
                if (Enemy* e = ref.get();
                    e && !(skipShark && e->Key() == Orvik::Data::EnemiesData::ItemID::BossSharkHead))
                    out.push_back(ref);
}

}  // namespace

void SpecialObject::Reflect(engine::Fields& f) {
    f("spawnChance", spawnChance);
    f("specialObject", specialObject);
}

void AbilityTornado::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("TornadoFX", TornadoFX);
    f("TornadoOffset", TornadoOffset);
    f("HandsFX", HandsFX);
    f("EyesFX", EyesFX);
    f("specialObjectSpawnChance", specialObjectSpawnChance);
    f("specialObjects", specialObjects);
    f("risingTime", risingTime);
    f("glowFXsTime", glowFXsTime);
    f("flyingBodiesRisingTime", flyingBodiesRisingTime);
    f("flyingBodiesFlyingTime", flyingBodiesFlyingTime);
    f("landingDelay", landingDelay);
    f("landingTime", landingTime);
    f("trajectorySetup", trajectorySetup);
    f("CamRiseDuration", CamRiseDuration);
    f("CamLandingDuration", CamLandingDuration);
    f("CamOffsetBack", CamOffsetBack);
    f("CamOffsetUp", CamOffsetUp);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    f("damageMultiply", damageMultiply);
    f("affectRadius", affectRadius);
    // Runs deferred, and only when reading. Effects left at None and special objects without a
    // rigid body are reported by field name, the latter with their index.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            const std::pair<const char*, FXType> effects[] = {
                {"TornadoFX", TornadoFX}, {"HandsFX", HandsFX}, {"EyesFX", EyesFX}};
            for (const auto& [name, type] : effects)
                if (type == FXType::None) ctx->FailAt(name, "the tornado's effects must be set");
            for (size_t i = 0; i < specialObjects.size(); ++i) {
                const AbilityTornadoSpecialObject* object = specialObjects[i].specialObject.get();
                if (!object || !object->rigidbody)
                    ctx->FailAt(engine::Format("specialObjects[{0}].specialObject", i),
                                "a special object needs an AbilityTornadoSpecialObject with its rigid body");
            }
        });
}

// Null once the hero is gone, so callers have to expect it.
engine::Transform* AbilityTornado::transform() const {
    Character* hero = _character.get();
    return hero ? hero->transform() : nullptr;
}

// Picks an index into specialObjects by weight, or leaves the field as it was when nothing is
// drawn. GatherBodies reads the result later.
int AbilityTornado::ChooseSpecialObject() {
    // The first launch skips the roll and takes index 0. The stored key makes this happen once for
    // as long as the preferences last; the index is not checked against the list here but in
    // GatherBodies.
    if (engine::Prefs::GetInt(kFirstLaunchKey, 0) != 1) {
        engine::Prefs::SetInt(kFirstLaunchKey, 1);
        specialObject = 0;
        return specialObject;
    }
    // After the first launch a chance of 0 means never (the plain formula would make it always).
    if (specialObjectSpawnChance <= 0) return specialObject;
    int total = 0;
    for (const SpecialObject& entry : specialObjects) total += entry.spawnChance;
    // Adds empty weight so that some object is drawn in about specialObjectSpawnChance percent of
    // the rolls. Weights 30 and 10 with a chance of 25 give 75 * 40 / 25 = 120 extra, so 40 of 160
    // pick an object. At 100 the extra is 0.
    const int extra = (100 - specialObjectSpawnChance) * total / specialObjectSpawnChance;
    // An empty list or weights that are all 0 leave nothing to roll over.
    if (total + extra <= 0) return specialObject;
    int c = engine::Random::Range(0, total + extra);
    // Each weight is taken off until the roll turns negative: with weights 30 and 10 a roll of 35
    // goes to 5, then to -5, and picks index 1. A roll of 40 or more never turns negative and
    // changes nothing.
    for (size_t i = 0; i < specialObjects.size(); ++i) {
        c -= specialObjects[i].spawnChance;
        if (c < 0) {
            specialObject = static_cast<int>(i);
            break;
        }
    }
    return specialObject;
}

void AbilityTornado::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    // Has to precede the start of LaunchRoutine, which ends at once if this field is empty.
    _character = &character;
    SuperpowerSteps::Seize(character);
    riseLength = SuperpowerSteps::ClipLength(character, kRise);
    flyingLength = SuperpowerSteps::ClipLength(character, kFly);
    landingLength = SuperpowerSteps::ClipLength(character, kLanding);
    character.StartRoutine(LaunchRoutine(this));
    hpBarFollow = character.StartRoutine(character.HPBarFollow());
    damage = SuperpowerSteps::PunchDamage(character, damageMultiply);
    ChooseSpecialObject();
    engine::Log::Info(engine::Format("specialObject: {0}", specialObject));
    Busy = true;
}

void AbilityTornado::SpeedRequest(float clipLength, float time) {
    if (Character* hero = _character.get()) SuperpowerSteps::SpeedRequest(*hero, kSpeedKey, clipLength, time);
}

// Both the ability and the hero are tested after each wait, because either may be gone by then;
// the raw hero pointer is usable only behind that test.
engine::Routine AbilityTornado::LaunchRoutine(engine::Ref<AbilityTornado> self) {
    Character* hero = _character.get();
    if (!hero) co_return;
    engine::Ref<Character> heroRef = hero;
    if (engine::Animator* animator = hero->Animator()) animator->Play(kRise, 0, 0);
    SpeedRequest(riseLength, risingTime);
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, -CamOffsetBack, CamOffsetUp, CamRiseDuration);
    Runtime* runtime = Runtime::Instance();
    engine::Transform* runtimeTransform = runtime ? runtime->transform() : nullptr;
    // Kept in _glows, like the hand and eye effects below, so that the end of the routine can
    // return them to the pool.
    _glows.emplace_back(FXPool::Instance()->Play(TornadoFX, hero->transform()->position() + TornadoOffset,
                                                 engine::QuaternionIdentity, runtimeTransform));
    co_await engine::Seconds(glowFXsTime);
    if (!self || !heroRef) co_return;

    if (::Ragdoll* ragdoll = hero->Ragdoll()) {
        const std::pair<BoneType, FXType> glows[] = {
            {BoneType::LeftHand, HandsFX}, {BoneType::RightHand, HandsFX}, {BoneType::Head, EyesFX}};
        // A bone the ragdoll lacks just goes without its glow.
        for (const auto& [bone, type] : glows)
            if (Ragdoll::Bone* b = ragdoll->GetBone(bone); b && b->Transform())
                _glows.emplace_back(FXPool::Instance()->Play(type, b->Transform()));
    }
    // The rest of the rise: with a risingTime of 1 and a glowFXsTime of 0.3 the two waits are 0.3
    // and 0.7, so the glows do not lengthen it.
    co_await engine::Seconds(risingTime - glowFXsTime);
    if (!self || !heroRef) co_return;

    const engine::Vector3 p = hero->transform()->position();
    // The whirl is centred at half the hero's height: at y 6 the centre is at y 3.
    const engine::Vector3 center(p.x, p.y * 0.5f, p.z);
    std::vector<IFlyingBody*> bodies = GatherBodies(*hero);
    // Held by reference: a body destroyed in flight must not be dropped.
    std::vector<engine::Ref<engine::Object>> alive;
    // Fills alive in step with bodies, so index i means the same body in both. The cast is needed
    // because a reference holds an engine object, not the flying body interface.
    for (IFlyingBody* body : bodies) {
        alive.emplace_back(dynamic_cast<engine::Object*>(body));
        body->Fly(this, center, risingTime, FlyingBodyTrajectory(trajectorySetup));
    }
    if (engine::Animator* animator = hero->Animator()) animator->Play(kFly, 0, 0);
    // One clip covers both parts of the flight, so its time is their sum, the same as the wait
    // below.
    SpeedRequest(flyingLength, flyingBodiesRisingTime + flyingBodiesFlyingTime);
    co_await engine::Seconds(flyingBodiesRisingTime + flyingBodiesFlyingTime);
    if (!self || !heroRef) co_return;

    // The raw pointers have been held across a wait, so each is used only if its reference still
    // resolves.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (alive[i]) bodies[i]->DropBody();
    co_await engine::Seconds(landingDelay);
    if (!self || !heroRef) co_return;

    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, 0, 0, CamLandingDuration);
    if (engine::Animator* animator = hero->Animator()) animator->Play(kLanding, 0, 0);
    SpeedRequest(landingLength, landingTime);
    co_await engine::Seconds(landingTime);
    if (!self || !heroRef) co_return;

    // An effect may have been destroyed in the meantime, so each reference is resolved before the
    // item is stopped and pushed back.
    for (const auto& ref : _glows)
        if (Orvik::FX::FXItem* item = ref.get()) {
            item->Stop();
            FXPool::Instance()->Push(item);
        }
    _glows.clear();
    superpunchFade.RestoreAllRuntime();
    superpunchSlowmo.EndSlow();
    // Ends camera tweens that would run on after landingTime.
    _camZ.Kill();
    _camY.Kill();
    if (engine::Animator* animator = hero->Animator()) animator->CrossFadeInFixedTime("Idle", 0.2f);
    // The last step, so the routine touches no member after the removal.
    hero->RemoveAbility(this);
}

// Collects enemy candidates from several overlapping sources, then filters them by distance and
// drops duplicates in one pass. Props and the special object are added after that and skip the
// duplicate check.
std::vector<IFlyingBody*> AbilityTornado::GatherBodies(Character& hero) {
    const float x = hero.transform()->position().x;
    std::vector<engine::Ref<Enemy>> candidates;
    World* world = nullptr;
    Location* location = hero.GetLocation();
    if (location) world = location->World();
    const auto heroSpan = world ? world->GetVerticalDomain(x) : nullptr;
    // The hero's span: no span under the hero, no enemies of its queues.
    AddSpan(candidates, heroSpan.get(), true);
    // The shark head was left out of the hero's span above and is taken from the location's own
    // list, which finds it whether or not it stands in a queue.
    if (location)
        for (const auto& ref : location->Enemies())
            if (Enemy* e = ref.get(); e && e->Key() == Orvik::Data::EnemiesData::ItemID::BossSharkHead)
                candidates.push_back(ref);
    // Looks up the spans at both edges of the radius, since it can reach past the hero's own. The
    // hero's span is not added again.
    for (float side : {affectRadius, -affectRadius}) {
        const auto span = world ? world->GetVerticalDomain(x + side) : nullptr;
        if (span && span != heroSpan) AddSpan(candidates, span.get(), false);
    }
    std::vector<IFlyingBody*> bodies;
    // The radius is strict and measured along x: at a radius of 8, an enemy exactly 8 away stays.
    // The search keeps an enemy found through two sources from being told to fly twice.
    for (const auto& ref : candidates)
        if (Enemy* e = ref.get(); e && std::abs(e->transform()->position().x - x) < affectRadius &&
                                  std::find(bodies.begin(), bodies.end(), e) == bodies.end())
            bodies.push_back(e);
    // Props are searched for in the whole scene, independent of spans, so only the distance limits
    // them.
    for (TossableObject* prop : engine::FindObjectsOfType<TossableObject>())
        if (std::abs(prop->transform()->position().x - x) < affectRadius) bodies.push_back(prop);
    // This range check covers both a launch without a special object and index 0 of an empty list.
    if (specialObject >= 0 && static_cast<size_t>(specialObject) < specialObjects.size())
        if (AbilityTornadoSpecialObject* objectTemplate = specialObjects[specialObject].specialObject.get()) {
            Eye* eye = Eye::Instance();
            // The object starts to one side of the eye, at its height and depth, with the side
            // drawn at random. Without an eye it starts beside the hero's x, at height 0.
            const engine::Vector3 rig = eye ? eye->transform()->position() : engine::Vector3(x, 0, 0);
            const float side = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
            Runtime* runtime = Runtime::Instance();
            auto* made =
                engine::Instantiate(objectTemplate, rig + engine::Vector3(side * kSpecialObjectSide, 0, 0),
                                    engine::QuaternionIdentity, runtime ? runtime->transform() : nullptr);
            if (made) bodies.push_back(made);
        }
    return bodies;
}

void AbilityTornado::OnRemove(Character& character) {
    // Mirrors OnAdd: the busy flag and the hold on the hero go first, the base class last.
    Busy = false;
    SuperpowerSteps::Release(character, hpBarFollow, kSpeedKey);
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
