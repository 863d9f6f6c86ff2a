/*
 * Turns a punch timeline into world effects. OnAdd seizes the hero, starts the timeline and the
 * crutch trails, and from then on the timeline poses the animator and fires the asset's events.
 * The shock wave event starts two damage routines on the hero, so they can outlast this object,
 * and the end event removes the ability, which leads to OnRemove. Since the events find their
 * methods by name, CheckLifetime tests their presence and order while the asset is read.
 */
#include "game/abilities/superpowers/superpower_debris_ab_group_1.h"

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "game/abilities/superpowers/i_crutch_swing.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr const char* kState = "Debris_ABGroup_1";
constexpr const char* kIdle = "Idle";
constexpr float kIdleCrossFade = 0.2f;

// The position of the first event that calls `method` on `self`; negative when none does.
float PositionOf(const ActionTimeline& timeline, const engine::Object* self, const std::string& method) {
    // A listener counts only if it targets this very object and names the method exactly, so an
    // event bound to another object's OnEnd is passed over.
    for (const auto& e : timeline.events()) {
        if (!e) continue;
        for (const auto& l : e->callback.listeners)
            if (l.target.get() == self && l.method == method) return e->position;
    }
    return -1;
}

// The trails are separate components with their own emitting flag, so code that plays or stops the
// particle system also has to call this.
void SetTrailsEmitting(engine::ParticleSystem* system, bool emitting) {
    for (auto* trail : system->GetComponentsInChildren<engine::TrailRenderer>(true))
        trail->emitting = emitting;
}

}  // namespace

void SuperpowerDebris_ABGroup_1::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("_lifetime", _lifetime);
    f("_lifeTimeCurve", _lifeTimeCurve);
    f("_shockwaveFX", _shockwaveFX);
    f("_shockwaveSpeed", _shockwaveSpeed);
    f("_damageMultiplier", _damageMultiplier);
    f("_physicForce", _physicForce);
    f("shake", shake);
    f("_postTimeGodeModeOff", _postTimeGodeModeOff);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    f("normalizeScale", normalizeScale);
    f("trailFade", trailFade);
    // These three strings are the names the asset's events call and the names CheckLifetime looks
    // up; renaming one means changing all of those places.
    f.Method("OnBegin", &SuperpowerDebris_ABGroup_1::OnBegin);
    f.Method("OnShockwave", &SuperpowerDebris_ABGroup_1::OnShockwave);
    f.Method("OnEnd", &SuperpowerDebris_ABGroup_1::OnEnd);
    // After the events' own steps, which bind their listeners.
    if (engine::ReadContext* ctx = f.reading()) ctx->Defer([this, ctx] { CheckLifetime(*ctx); });
}

// OnEnd is required, while OnBegin and OnShockwave are optional: a missing one has a negative
// position and drops out of the order test.
void SuperpowerDebris_ABGroup_1::CheckLifetime(engine::ReadContext& ctx) const {
    const float begin = PositionOf(_lifetime, this, "OnBegin");
    const float shockwave = PositionOf(_lifetime, this, "OnShockwave");
    const float end = PositionOf(_lifetime, this, "OnEnd");
    if (end < 0)
        ctx.FailAt("_lifetime._events",
                   "no event calls OnEnd on the asset (\"#\"), so the hero would never get its input back");
    // Equal positions pass, as the comparisons are strict. Begin 0.1, shock wave 0.4 and end 0.3
    // fail on the last test, because 0.3 < 0.4.
    if ((begin >= 0 && shockwave >= 0 && shockwave < begin) || (begin >= 0 && end < begin) ||
        (shockwave >= 0 && end < shockwave))
        ctx.FailAt(
            "_lifetime._events",
            engine::Format("the events must come as begin, shock wave, end; they stand at {0}, {1}, {2}",
                           begin, shockwave, end));
}

// Gives null once the hero is gone, so callers that take this object as an attacker can get no
// transform.
engine::Transform* SuperpowerDebris_ABGroup_1::transform() const {
    Character* character = _character.get();
    return character ? character->transform() : nullptr;
}

void SuperpowerDebris_ABGroup_1::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _character = &character;
    _pushedBack = false;
    engine::Animator* animator = character.Animator();
    // The hero's own speed update sets it again on its next frame.
    if (animator) animator->SetSpeed(0);
    // The counterparts are spread out: OnEnd gives the input back, and OnRemove starts the routine
    // that ends god mode.
    SuperpowerSteps::Seize(character);

    _lifetime.Reset();
    // The timeline, not the animator's clock, drives the punch pose.
    _lifetime.Play()
        .SetUpdate(true)
        .SetEase(_lifeTimeCurve)
        .OnUpdate([this] {
            // The hero is looked up again on each update because it can vanish while the timeline
            // plays. Normalize is the pose's place in the state: 0.5 shows its middle.
            Character* hero = _character.get();
            engine::Animator* a = hero ? hero->Animator() : nullptr;
            // A controller without the punch (the menu's) leaves the pose alone, without a line a frame.
            if (a && a->HasState(0, kState)) a->Play(kState, 0, _lifetime.Normalize());
        })
        .OnComplete([this] {
            Character* hero = _character.get();
            if (engine::Animator* a = hero ? hero->Animator() : nullptr)
                a->CrossFadeInFixedTime(kIdle, kIdleCrossFade);
        });

    // The effect is optional and is placed at the hero's position at launch, turned -90 degrees
    // about the x axis.
    if (_shockwaveFX)
        engine::Instantiate(_shockwaveFX.get(), character.transform()->position(), engine::Euler(-90, 0, 0));
    StartTrails(character);
    Busy = true;
}

// Finds the particle systems through their ICrutchSwing markers and chains three stages on each:
// grow from nothing, shrink back to nothing, then stop.
void SuperpowerDebris_ABGroup_1::StartTrails(Character& character) {
    systems.clear();
    for (ICrutchSwing* marker : character.gameObject()->GetComponentsInChildren<ICrutchSwing>(false))
        if (auto* system = marker->GetComponent<engine::ParticleSystem>()) systems.emplace_back(system);
    // A timeline of 2 s with normalizeScale 0.45 gives 0.9 s of growth; a trailFade of 0.2 then
    // ends the trails 1.1 s after the launch.
    const float grow = _lifetime.Duration() * normalizeScale;
    const float fade = trailFade;
    for (const auto& ref : systems) {
        engine::ParticleSystem* system = ref.get();
        engine::Transform* t = system->transform();
        t->SetLocalScale({0, 0, 0});
        system->Play(true);
        SetTrailsEmitting(system, true);
        // The callbacks capture the system's ref and the fade time by value, not this object, so
        // they still work if the ability is gone before the tweens end. Each one checks the ref
        // again, since the system can be destroyed between stages.
        engine::TransformTweens::Scale(t, 1, grow).OnComplete([ref, fade] {
            engine::ParticleSystem* s = ref.get();
            if (!s) return;
            engine::TransformTweens::Scale(s->transform(), 0, fade).OnComplete([ref] {
                if (engine::ParticleSystem* done = ref.get()) {
                    done->Stop(true);
                    SetTrailsEmitting(done, false);
                }
            });
        });
    }
}

// The slow motion and the fade started here are taken back by the first PushDerbis of the launch.
void SuperpowerDebris_ABGroup_1::OnBegin() {
    superpunchSlowmo.StartSlow();
    superpunchFade.FadeAllRuntime();
}

// The right front starts first, and its PushDerbis call also ends the slow motion; the left one
// adds only its front.
void SuperpowerDebris_ABGroup_1::OnShockwave() {
    PushDerbis({1, 0, 0});
    PushDerbis({-1, 0, 0});
    shake.DoShake(1);
}

void SuperpowerDebris_ABGroup_1::PushDerbis(engine::Vector3 direction) {
    Character* character = _character.get();
    if (!character) return;
    // The fronts outlive this copy, which the hero frees soon after the end event; they carry a
    // copy of their own as their attacker.
    std::shared_ptr<SuperpowerDebris_ABGroup_1> attacker = engine::Instantiate(this);
    // The copy needs the hero set on it, because transform() reads _character to tell where the
    // attacker is.
    attacker->_character = _character;
    // The routine belongs to the hero and gets its settings as values, so removing the ability
    // neither stops a front nor changes its speed or damage.
    character->StartRoutine(DoDamage(_character, character->transform()->position(), direction, attacker,
                                     _shockwaveSpeed, _damageMultiplier, _physicForce));
    if (_pushedBack) return;
    _pushedBack = true;
    superpunchSlowmo.EndSlow();
    // A fade that has its own restore timer is left to it; otherwise the world is brought back
    // here.
    if (!superpunchFade.hasRestoreTimer) superpunchFade.Restore();
}

// Being static with parameters taken by value, the routine keeps the attacker copy alive until the
// front ends. The candidates are listed once at the start, so an enemy that joins the queues later
// is not hit by this front.
engine::Routine SuperpowerDebris_ABGroup_1::DoDamage(engine::Ref<Character> character, engine::Vector3 origin,
                                                     engine::Vector3 side,
                                                     std::shared_ptr<SuperpowerDebris_ABGroup_1> attacker,
                                                     float speed, float damageMultiplier, float physicForce) {
    const int d = engine::RoundToInt(side.x);
    engine::Log::Info(engine::Format("{0}", d));
    Character* hero = character.get();
    if (!hero) co_return;
    // Damage is fixed before the first wait, and the hero is not read after it, so the front
    // finishes even if the hero disappears.
    const float damage = SuperpowerSteps::PunchDamage(*hero, damageMultiplier);
    std::vector<engine::Ref<Enemy>> candidates = SuperpowerSteps::SideCandidates(*hero, d);
    // Sideways and upward parts are equal: for the left front with a physicForce of 100 the force
    // is (-100, 100, 0).
    const engine::Vector3 force = engine::Vector3(static_cast<float>(d), 1, 0) * physicForce;

    float distance = 0;
    // The first pass runs at distance 0, before any wait. With origin.x at 10, the left front
    // stands at x = 6 once distance is 4. At a speed of 5 the reach of 30 takes 6 s of game time.
    while (distance < kFrontReach) {
        const float frontX = origin.x + side.x * distance;
        for (size_t i = 0; i < candidates.size();) {
            Enemy* enemy = candidates[i].get();
            if (!enemy) {  // destroyed meanwhile
                candidates.erase(candidates.begin() + static_cast<long>(i));
                continue;
            }
            if (!SuperpowerSteps::Reached(d, enemy->transform()->position().x, frontX)) {
                ++i;
                continue;
            }
            // Taking the enemy off the list before the hit means this front cannot hit it twice.
            // The index stays put, as the next candidate has moved into this slot.
            candidates.erase(candidates.begin() + static_cast<long>(i));
            SuperpowerSteps::HitAndThrow(*enemy, damage, attacker.get(), force, kGetUpDelay);
        }
        distance += SuperpowerSteps::FrontStep(speed);
        co_await engine::NextFrame();
    }
}

// The hero is held in a local pointer so that nothing after RemoveAbility reads a member of this
// object.
void SuperpowerDebris_ABGroup_1::OnEnd() {
    Character* character = _character.get();
    if (!character) return;
    character->RemoveAbility(this);
    character->SetUserInputIgnore(false);
    if (engine::Animator* animator = character->Animator())
        animator->CrossFadeInFixedTime(kIdle, kIdleCrossFade);
}

// The god mode routine runs on the hero with the delay passed as a value, so it can finish after
// this ability has gone.
void SuperpowerDebris_ABGroup_1::OnRemove(Character& character) {
    Busy = false;
    if (engine::Animator* animator = character.Animator()) animator->SetSpeed(1);
    if (hpBarTrack) character.StopRoutine(hpBarTrack);
    character.StartRoutine(SuperpowerSteps::GodModeOff(_postTimeGodeModeOff, &character));
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
