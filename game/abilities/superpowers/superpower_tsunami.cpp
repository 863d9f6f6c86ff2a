/*
 * Runs the whole superpower as one coroutine, Launch, which OnAdd starts and which in the end
 * removes the ability from the hero. While the wave exists, a tween feeds WaveUpdate a progress
 * from 0 to 1; each step places the wave, then lets Catch add enemies to affactedEnemies and Carry
 * move the bodies listed there. ReleaseBodies hands those bodies back to physics once the wave is
 * gone. OnAdd has to fill in the hero, the punch damage and the clip lengths before Launch uses
 * them.
 */
#include "game/abilities/superpowers/superpower_tsunami.h"

#include <algorithm>
#include <memory>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

constexpr const char* kRising = "Tsunami_Rising";
constexpr const char* kAttack = "Tsunami_Attack";
constexpr const char* kLanding = "Tsunami_Landing";
constexpr const char* kSpeedKey = "Tsunami";
constexpr const char* kWater = "Water";

engine::Renderer* WaterOf(const engine::GameObject& wave) {
    engine::Transform* water = wave.transform()->Find(kWater);
    return water ? water->GetComponent<engine::Renderer>() : nullptr;
}

// Null unless ragdoll, bone and bone transform all exist, so callers need one check; the rigidbody
// may still be missing.
Ragdoll::Bone* PelvisOf(Enemy& enemy) {
    ::Ragdoll* ragdoll = enemy.Ragdoll();
    Ragdoll::Bone* pelvis = ragdoll ? ragdoll->GetBone(BoneType::Pelvis) : nullptr;
    return pelvis && pelvis->Transform() ? pelvis : nullptr;
}

// A missing ragdoll or bone falls back to the hero's own transform, so the effect still plays.
FXItem* PlayOnBone(Character& hero, FXType type, BoneType bone) {
    ::Ragdoll* ragdoll = hero.Ragdoll();
    Ragdoll::Bone* b = ragdoll ? ragdoll->GetBone(bone) : nullptr;
    return FXPool::Instance()->Play(type, b && b->Transform() ? b->Transform() : hero.transform());
}

}  // namespace

void SuperpowerTsunami::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("eyesFXOffset", eyesFXOffset);
    f("wavePrefab", wavePrefab);
    f("waveRotation", waveRotation);
    f("waterTransparencyFading", waterTransparencyFading);
    f("waterDissolveOffset", waterDissolveOffset);
    f("wavePath", wavePath);
    f("beginingTime", beginingTime);
    f("flashFXNormalizedTime", flashFXNormalizedTime);
    f("waveDelay", waveDelay);
    f("waweLifetime", waweLifetime);
    f("puddlesSpawnNormalizedTime", puddlesSpawnNormalizedTime);
    f("landingTime", landingTime);
    f("damageMultiply", damageMultiply);
    f("poseUpByTime", poseUpByTime);
    f("poseSideByTime", poseSideByTime);
    f("rotationSpeed", rotationSpeed);
    f("xVelocityFactor", xVelocityFactor);
    f("minMaxTimescale", minMaxTimescale);
    f("_postTimeGodeModeOff", _postTimeGodeModeOff);
    f("CamRiseDuration", CamRiseDuration);
    f("CamLandingDuration", CamLandingDuration);
    f("CamOffsetBack", CamOffsetBack);
    f("CamOffsetUp", CamOffsetUp);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    // Reported when the fields are read because WaveUpdate just skips a missing water renderer,
    // and the mistake would otherwise show only as water that does not fade.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!wavePrefab || !WaterOf(*wavePrefab))
                ctx->FailAt("wavePrefab", "the wave needs a child named \"Water\" with a renderer");
        });
}

engine::Transform* SuperpowerTsunami::transform() const {
    Character* hero = _character.get();
    return hero ? hero->transform() : nullptr;
}

bool SuperpowerTsunami::HasAffactedEnemy(const Enemy* enemy) const {
    return std::any_of(affactedEnemies.begin(), affactedEnemies.end(),
                       [enemy](const Affacted& a) { return a.enemy.get() == enemy; });
}

// Dropping the hero's height keeps wave and puddles on the ground even if the hero is above it.
// Without a hero the result is the world origin.
engine::Vector3 SuperpowerTsunami::GroundPoint() const {
    Character* hero = _character.get();
    const engine::Vector3 p = hero ? hero->transform()->position() : engine::Vector3(0, 0, 0);
    return {p.x, 0, p.z};
}

void SuperpowerTsunami::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _character = &character;
    SuperpowerSteps::Seize(character);
    baseDamage = SuperpowerSteps::PunchDamage(character, 1);
    risingLength = SuperpowerSteps::ClipLength(character, kRising);
    attackLength = SuperpowerSteps::ClipLength(character, kAttack);
    landingLength = SuperpowerSteps::ClipLength(character, kLanding);
    character.StartRoutine(Launch(this));
    hpBarFollow = character.StartRoutine(character.HPBarFollow());
    Busy = true;
}

// All phases use the one key, which OnRemove passes to Release.
void SuperpowerTsunami::SpeedRequest(float clipLength, float time) {
    if (Character* hero = _character.get()) SuperpowerSteps::SpeedRequest(*hero, kSpeedKey, clipLength, time);
}

// `self` lives in the coroutine's frame and can still be tested after the ability is freed, when
// `this` cannot be used. Either object may vanish during a wait, so both are tested before any
// member is touched again.
engine::Routine SuperpowerTsunami::Launch(engine::Ref<SuperpowerTsunami> self) {
    Character* hero = _character.get();
    if (!hero) co_return;
    engine::Ref<Character> heroRef = hero;
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    SuperpowerSteps::PlayState(*hero, kRising);
    SpeedRequest(risingLength, beginingTime);
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, -CamOffsetBack, CamOffsetUp, CamRiseDuration);
    // The two waits around the flash add up to beginingTime: with the defaults 0.8 s before it and
    // 0.2 s after.
    co_await engine::Seconds(beginingTime * flashFXNormalizedTime);
    if (!self || !heroRef) co_return;

    engine::Ref<FXItem> flash = PlayOnBone(*hero, FXType::Tsunami_Flash, BoneType::Pelvis);
    co_await engine::Seconds(beginingTime * (1 - flashFXNormalizedTime));
    if (!self || !heroRef) co_return;

    // The requested time covers the delay and the whole sweep, 2 + 0.3 = 2.3 s with the defaults.
    SpeedRequest(attackLength, waweLifetime + waveDelay);
    engine::Ref<FXItem> eyes = PlayOnBone(*hero, FXType::Tsunamy_Eyes, BoneType::Head);
    if (FXItem* item = eyes.get()) {
        item->transform()->SetLocalPosition(item->transform()->localPosition() + eyesFXOffset);
        if (engine::ParticleSystem* system = item->Particle())
            system->main().startLifetime = engine::MinMaxCurve(waveDelay + waweLifetime);
    }
    co_await engine::Seconds(waveDelay);
    if (!self || !heroRef) co_return;

    engine::Ref<engine::GameObject> wave;
    // Without a prefab nothing is caught or hit, but the remaining waits and the landing still
    // run.
    if (wavePrefab) {
        const engine::Vector3 start = GroundPoint() + waweMuvingDirection * wavePath.x;
        wave = engine::Instantiate(wavePrefab.get(), start, engine::Euler(0, kWaveYaw, 0));
        waterRenderer = WaterOf(*wave);
        affactedEnemies.clear();
        // Getter and setter are separate closures, so they share the progress through one heap
        // value. The setter holds Refs because the ability or the wave may go before the tween
        // does.
        auto progress = std::make_shared<float>(0);
        engine::Ref<engine::Transform> waveTransform = wave->transform();
        engine::Tweens::To([progress] { return *progress; },
                           [progress, self, waveTransform](float t) {
                               *progress = t;
                               SuperpowerTsunami* tsunami = self.get();
                               engine::Transform* w = waveTransform.get();
                               if (tsunami && w) tsunami->WaveUpdate(w, t);
                           },
                           1.0f, waweLifetime, wave.get());
    }
    // The sweep is split around the puddles: a share of 0.25 of 2 s waits 0.5 s here and 1.5 s
    // below. The default 0 places them as the sweep begins.
    co_await engine::Seconds(waweLifetime * puddlesSpawnNormalizedTime);
    if (!self || !heroRef) co_return;

    engine::Ref<FXItem> puddles =
        FXPool::Instance()->Play(FXType::Tsunami_Puddles, GroundPoint(), engine::QuaternionIdentity);
    co_await engine::Seconds(waweLifetime * (1 - puddlesSpawnNormalizedTime));
    if (!self || !heroRef) co_return;

    // The wave goes before the bodies are released: another WaveUpdate would run Carry and make
    // them kinematic again.
    if (engine::GameObject* w = wave.get()) engine::Destroy(w);
    ReleaseBodies();
    SpeedRequest(landingLength, landingTime);
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, 0, 0, CamLandingDuration);
    co_await engine::Seconds(landingTime);
    if (!self || !heroRef) co_return;

    // With hasRestoreTimer, FadeAllRuntime has already scheduled the restore, and calling it here
    // would start a second one.
    if (!superpunchFade.hasRestoreTimer) superpunchFade.Restore();
    // This transition may still be running when the ability is removed below; it works on its own
    // copies of the settings.
    superpunchSlowmo.EndSlow();
    _camZ.Kill();
    _camY.Kill();
    const float godModeOff = _postTimeGodeModeOff;
    // The removal frees this copy: from here on only the routine's own values.
    hero->RemoveAbility(this);
    for (const engine::Ref<FXItem>* ref : {&flash, &eyes, &puddles})
        if (FXItem* item = ref->get()) {
            item->Stop();
            FXPool::Instance()->Push(item);
        }
    // Only the hero is tested after this wait, as the ability is already gone.
    co_await engine::Seconds(godModeOff);
    if (Character* h = heroRef.get()) h->SetIsGod(false);
}

void SuperpowerTsunami::WaveUpdate(engine::Transform* wave, float time) {
    if (!wave) return;
    const engine::Vector3 p = GroundPoint();
    // The path follows the hero's current position. The direction (1, 0, 1) is not unit length, so
    // path values count per axis: from -10 to 10 at time 0.25 the distance is -5, an offset of
    // (-5, 0, -5).
    wave->SetPosition(p + waweMuvingDirection * (wavePath.x + (wavePath.y - wavePath.x) * time));
    wave->SetRotation(engine::Euler(0, waveRotation.Evaluate(time) + kWaveYaw, 0));
    if (engine::Renderer* water = waterRenderer.get()) {
        engine::Material* m = water->material();
        m->SetFloat("_Transparency", waterTransparencyFading.Evaluate(time));
        m->SetFloat("_DissolveOffset", waterDissolveOffset.Evaluate(time));
    }
    // Both need the wave already placed, and catching first lets a new body be carried in the same
    // step.
    Catch(*wave);
    Carry(*wave);
}

void SuperpowerTsunami::Catch(const engine::Transform& wave) {
    Character* hero = _character.get();
    if (!hero) return;
    // Sorted, so the two limits may be entered in either order.
    const float lo = std::min(minMaxTimescale.x, minMaxTimescale.y);
    const float hi = std::max(minMaxTimescale.x, minMaxTimescale.y);
    for (const auto& ref : SuperpowerSteps::StreetCandidates(*hero)) {
        Enemy* enemy = ref.get();
        if (!enemy || HasAffactedEnemy(enemy)) continue;
        const engine::Vector3 local = wave.InverseTransformPoint(enemy->Position());
        // Behind the wave's front: the wave has passed it.
        if (!(local.z < 0)) continue;
        // Listed before the damage, so the enemy counts as hit whatever the blow does to it. The
        // side offset is clamped: 3 becomes 1.7, while -0.5 stays.
        affactedEnemies.push_back(
            {ref, 0, engine::Random::Range(lo, hi), std::clamp(local.x, -kSideLimit, kSideLimit)});
        enemy->AddDamage(baseDamage * damageMultiply, this, AttackType::NORMAL, true, true);
        // The damage may have destroyed the enemy, so the Ref is read again before the pointer is
        // used.
        if (!(enemy = ref.get())) continue;
        enemy->TransitionToRagdoll(engine::Vector3(0, 0, 0));
        // The delay counts from the catch, not from the wave's end; with the default 2 s sweep the
        // bodies are released before it runs out.
        enemy->TransitionToAnimation(kGetUpDelay);
    }
}

void SuperpowerTsunami::Carry(const engine::Transform& wave) {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 right = wave.right();
    const float scaleY = wave.localScale().y;
    for (Affacted& entry : affactedEnemies) {
        Enemy* enemy = entry.enemy.get();
        Ragdoll::Bone* pelvis = enemy ? PelvisOf(*enemy) : nullptr;
        if (!pelvis) continue;
        // Kinematic, so that physics does not fight the positions written below.
        if (engine::Rigidbody* body = pelvis->Rigidbody()) body->SetIsKinematic(true);
        engine::Transform* t = pelvis->Transform();
        // Depth goes through the wave's transform, height is added along world up: a curve value
        // of 1.5 at y scale 2 lifts the body 3 units.
        const engine::Vector3 target = wave.TransformPoint({0, 0, poseSideByTime.Evaluate(entry.progress)}) +
                                       engine::Vector3(0, poseUpByTime.Evaluate(entry.progress) * scaleY, 0);
        engine::Vector3 delta = target - t->position();
        // Removes the sideways part, so a body keeps its place across the wave instead of snapping
        // to the middle.
        delta -= right * engine::Dot(delta, right);
        // The drift follows the sign of `side`, so a positive factor spreads bodies outwards: 1.7
        // x 2 x 0.02 s moves one by 0.068.
        t->SetPosition(t->position() + delta + right * (entry.side * xVelocityFactor * dt));
        t->SetRotation(engine::AngleAxis(rotationSpeed * dt, right) * t->rotation());
        // A speed of 0.5 takes a body through its curves in exactly one waweLifetime, a speed of 1
        // in half of it. Progress is not capped at 1, and the guard avoids dividing by zero.
        if (waweLifetime > 0) entry.progress += dt / waweLifetime * 2 * entry.speed;
    }
}

void SuperpowerTsunami::ReleaseBodies() {
    for (const Affacted& entry : affactedEnemies) {
        Enemy* enemy = entry.enemy.get();
        Ragdoll::Bone* pelvis = enemy ? PelvisOf(*enemy) : nullptr;
        // One that got up again already stands on its own.
        if (!pelvis || !enemy->Ragdoll()->ActiveRagdoll()) continue;
        // Undoes the kinematic state that Carry sets at each step.
        if (engine::Rigidbody* body = pelvis->Rigidbody()) body->SetIsKinematic(false);
    }
}

// Runs from within Launch, through RemoveAbility, when the sequence completes. If the ability is
// removed and freed earlier, Launch stops at its next test of `self`.
void SuperpowerTsunami::OnRemove(Character& character) {
    Busy = false;
    SuperpowerSteps::Release(character, hpBarFollow, kSpeedKey, true);
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
