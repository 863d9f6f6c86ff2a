/*
 * Runs a timed dunk attack as a coroutine beside a tween. OnAdd takes hold of the hero, measures
 * the clips and finds the hands point, then starts Launch and the slow-motion tween, which share
 * the timeline that Duration() adds up. Launch steps through the phases, calls Explode shortly
 * before the hit phase ends and finally removes the ability. The tween keeps the progress in
 * timescale and asks TimeManager for a matching scale with the ability as owner, so that request
 * must be withdrawn when the ability goes.
 */
#include "game/abilities/superpowers/superpower_space_dunk.h"

#include <algorithm>

#include "engine/assets/field_context.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/time_manager.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

// Launch plays this state by name; the three names below serve only to look up clip lengths for
// the speed requests.
constexpr const char* kWaitForJump = "SpaceDunk_WaitForJump";
constexpr const char* kCatch = "SpaceDunk_Catch";
constexpr const char* kTurn = "SpaceDunk_Turn";
constexpr const char* kHit = "SpaceDunk_Hit";
// One key for the speed requests of all four phases, so Release has a single request to remove.
constexpr const char* kSpeedKey = "SpaceDunk";
constexpr const char* kHandsPoint = "hands_dummy";

// An empty or unregistered name is silent, so a sound can be left unset in the data.
void Play(const std::string& sound) {
    if (!sound.empty() && engine::AudioManager::SoundGroupExists(sound))
        engine::AudioManager::PlaySound(sound);
}

}  // namespace

void SuperpowerSpaceDunk::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("meteor_Scale", meteor_Scale);
    f("meteor_Offset", meteor_Offset);
    f("explosion_Offset", explosion_Offset);
    f("MeteorFlyAudioclipName", MeteorFlyAudioclipName);
    f("ExplosionAudioclipName", ExplosionAudioclipName);
    f("slowmotionCurve", slowmotionCurve);
    f("waitForJumpTime", waitForJumpTime);
    f("catchTime", catchTime);
    f("turnOnTime", turnOnTime);
    f("crushTime", crushTime);
    f("explosionTimeOffset", explosionTimeOffset);
    f("deleteBallTimeOffset", deleteBallTimeOffset);
    f("deleteFXTimeOffset", deleteFXTimeOffset);
    f("endDelay", endDelay);
    f("CamRiseDuration", CamRiseDuration);
    f("CamLandingDuration", CamLandingDuration);
    f("CamOffsetBack", CamOffsetBack);
    f("CamOffsetUp", CamOffsetUp);
    f("ShakeForce", ShakeForce);
    f("damageMultiply", damageMultiply);
    f("damageDistance", damageDistance);
    f("MinMaxForce", MinMaxForce);
    f("_postTimeGodeModeOff", _postTimeGodeModeOff);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    // A key at or below 0 would stop the game's clock, and with it the dunk that should restart it.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            const auto& keys = slowmotionCurve.keys();
            if (keys.empty())
                ctx->FailAt("slowmotionCurve", "the dunk's time-scale curve needs keys, every one above 0");
            // Negated so that NaN fails along with 0 and negative values. A bad third key is
            // reported at slowmotionCurve[2].
            for (size_t i = 0; i < keys.size(); ++i)
                if (!(keys[i].value > 0))
                    ctx->FailAt(
                        engine::Format("slowmotionCurve[{0}]", i),
                        engine::Format("a time scale of {0} would stop the game; keys must be above 0",
                                       keys[i].value));
        });
}

// Null once the hero is gone, so users of the attacker's transform must allow for that.
engine::Transform* SuperpowerSpaceDunk::transform() const {
    Character* hero = _character.get();
    return hero ? hero->transform() : nullptr;
}

// Must stay equal to the sum of Launch's waits up to the removal, or the curve ends too early or
// is cut off. explosionTimeOffset is missing because Launch takes it off one wait and adds it to
// the next. With the defaults: 0.5 + 1 + 0.4 + 0.8 + 0.05 + 0.05 + 0.2 = 3 seconds.
float SuperpowerSpaceDunk::Duration() const {
    return waitForJumpTime + catchTime + turnOnTime + crushTime + deleteBallTimeOffset + deleteFXTimeOffset +
           endDelay;
}

void SuperpowerSpaceDunk::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _character = &character;
    SuperpowerSteps::Seize(character);
    // The clip lengths and meteor_dummy are set before Launch starts, since it reads them.
    waitForJumpLength = SuperpowerSteps::ClipLength(character, kWaitForJump);
    catchLength = SuperpowerSteps::ClipLength(character, kCatch);
    turnOnLength = SuperpowerSteps::ClipLength(character, kTurn);
    crushLength = SuperpowerSteps::ClipLength(character, kHit);
    engine::Transform* body = character.Ragdoll() ? character.Ragdoll()->transform() : character.transform();
    engine::Transform* hands = nullptr;
    // Looks at direct children only and stops at the first match; without one the meteor aims at
    // the hero's own transform.
    for (size_t i = 0; i < body->childCount() && !hands; ++i)
        if (body->GetChild(i)->gameObject()->name() == kHandsPoint) hands = body->GetChild(i);
    meteor_dummy = hands ? hands : character.transform();

    character.StartRoutine(Launch(this));
    hpBarFollow = character.StartRoutine(character.HPBarFollow());

    timescale = 0;
    // On game time: the scale it asks slows the tween itself.
    slowmo = engine::Tweens::To([this] { return timescale; },
                                [this](float v) {
                                    timescale = v;
                                    // The floor also covers a curve that dips between its keys: a
                                    // value of 0.01 is requested as 0.05.
                                    TimeManager::Instance()->SetTimeScale(
                                        this, std::max(kLeastTimeScale, slowmotionCurve.Evaluate(v)));
                                },
                                1.0f, Duration(), this);
    Busy = true;
}

void SuperpowerSpaceDunk::SpeedRequest(float clipLength, float time) {
    if (Character* hero = _character.get()) SuperpowerSteps::SpeedRequest(*hero, kSpeedKey, clipLength, time);
}

// `self` and `heroRef` are tested after each wait up to the removal, because either object may go
// while the routine sleeps; members and the raw `hero` may be used only after that test.
engine::Routine SuperpowerSpaceDunk::Launch(engine::Ref<SuperpowerSpaceDunk> self) {
    Character* hero = _character.get();
    if (!hero) co_return;
    engine::Ref<Character> heroRef = hero;
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    SuperpowerSteps::PlayState(*hero, kWaitForJump);
    SpeedRequest(waitForJumpLength, waitForJumpTime);
    co_await engine::NextFrame();
    if (!self || !heroRef) co_return;

    engine::Ref<FXItem> meteor;
    if (engine::Transform* hands = meteor_dummy.get()) {
        meteor = FXPool::Instance()->Play(FXType::SpaceDunk_Meteor, hands);
        if (FXItem* item = meteor.get()) {
            engine::Transform* t = item->transform();
            t->SetPosition(hands->position() + meteor_Offset);
            t->SetLocalScale({meteor_Scale, meteor_Scale, meteor_Scale});
            Play(MeteorFlyAudioclipName);
            const engine::Vector3 start = t->position();
            // The share is on the heap because the tween's callbacks outlive this block.
            auto share = std::make_shared<float>(0);
            engine::Ref<engine::Transform> to = hands;
            engine::Tweens::To([share] { return *share; },
                               [share, t, start, to](float s) {
                                   *share = s;
                                   // The target is read anew at each step, so the meteor follows
                                   // moving hands: at a share of 0.5 it is halfway between its
                                   // fixed start and where the hands are now. The flight lasts
                                   // through the first two phases, 1.5 seconds by default, and so
                                   // ends with the catch.
                                   if (engine::Transform* h = to.get())
                                       t->SetPosition(engine::Lerp(start, h->position(), s));
                               },
                               1.0f, waitForJumpTime + catchTime, item);
        }
    }
    co_await engine::Seconds(waitForJumpTime);
    if (!self || !heroRef) co_return;

    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, -CamOffsetBack, CamOffsetUp, CamRiseDuration);
    SpeedRequest(catchLength, catchTime);
    co_await engine::Seconds(catchTime);
    if (!self || !heroRef) co_return;

    SpeedRequest(turnOnLength, turnOnTime);
    co_await engine::Seconds(turnOnTime);
    if (!self || !heroRef) co_return;

    // Replaces the rise, even one still running. By default the return starts at 1.9 seconds and
    // takes 1, so it is over before the tweens are killed at 3.
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, 0, 0, CamLandingDuration);
    SpeedRequest(crushLength, crushTime);
    // Wakes early so that the explosion comes before the phase ends: 0.8 - 0.05 = 0.75 seconds
    // into the hit by default. The next wait adds the 0.05 back.
    co_await engine::Seconds(crushTime - explosionTimeOffset);
    if (!self || !heroRef) co_return;

    if (!superpunchFade.hasRestoreTimer) superpunchFade.Restore();
    superpunchSlowmo.EndSlow();
    engine::Ref<FXItem> explosion = FXPool::Instance()->Play(FXType::SpaceDunk_Explosion,
                                                             hero->transform()->position() + explosion_Offset,
                                                             engine::QuaternionIdentity);
    Play(ExplosionAudioclipName);
    Explode(*hero);
    if (Eye* eye = Eye::Instance()) eye->shake2.DoShake(ShakeForce);
    co_await engine::Seconds(explosionTimeOffset + deleteBallTimeOffset);
    if (!self || !heroRef) co_return;

    // Stopped first and pushed to the pool only after deleteFXTimeOffset; the reference is read
    // again each time, as the item may be gone or may never have been played.
    if (FXItem* item = meteor.get()) item->Stop();
    co_await engine::Seconds(deleteFXTimeOffset);
    if (!self || !heroRef) co_return;

    if (FXItem* item = meteor.get()) FXPool::Instance()->Push(item);
    co_await engine::Seconds(endDelay);
    if (!self || !heroRef) co_return;

    hero->SetAnimatorSpeed(kSpeedKey, 1, 3);
    // The tween dies before its request is withdrawn; a later step of it would ask for the time
    // scale again.
    slowmo.Kill();
    TimeManager::Instance()->RemoveOwner(this);
    _camZ.Kill();
    _camY.Kill();
    const float godModeOff = _postTimeGodeModeOff;
    // The removal frees this copy: from here on only the routine's own values.
    hero->RemoveAbility(this);
    // OnRemove passes keepGod, so this wait decides when the hero can be hurt again.
    co_await engine::Seconds(godModeOff);
    if (Character* h = heroRef.get()) h->SetIsGod(false);
    co_await engine::Seconds(1);
    // Outside the hero's test, so the explosion goes back to the pool even if the hero has gone
    // meanwhile.
    if (FXItem* item = explosion.get()) FXPool::Instance()->Push(item);
}

// Rolls the damage once for all the enemies but draws the throwing force anew for each. It walks a
// copied list, so throws that change the queues do not upset the loop.
void SuperpowerSpaceDunk::Explode(Character& hero) {
    const float damage = SuperpowerSteps::PunchDamage(hero, damageMultiply);
    // Sorted because the data may give either order: (300, 100) draws from 100 to 300. A draw of
    // 200 throws an enemy on the hero's right with (200, 200, 0).
    const float lo = std::min(MinMaxForce.x, MinMaxForce.y), hi = std::max(MinMaxForce.x, MinMaxForce.y);
    const float heroX = hero.transform()->position().x;
    for (const auto& ref : SuperpowerSteps::StreetCandidates(hero)) {
        Enemy* enemy = ref.get();
        // The reach is exclusive: with damageDistance 4, an enemy at exactly 4 is spared.
        if (!enemy || !(enemy->DistanceTo(&hero) < damageDistance)) continue;
        enemy->AddDamage(damage, this, AttackType::NORMAL, true, true);
        // Read again because the damage may have destroyed the enemy.
        if (!(enemy = ref.get())) continue;
        // Level with the hero counts as its left.
        const engine::Vector3 direction(enemy->Position().x > heroX ? 1.0f : -1.0f, 1, 0);
        // The killed go limp too.
        enemy->TransitionToRagdoll(direction * engine::Random::Range(lo, hi));
        enemy->TransitionToAnimation(kGetUpDelay);
    }
}

// Repeats the clean-up of the slow motion from Launch's end, so that a removal in mid-dunk also
// gives the game its time scale back.
void SuperpowerSpaceDunk::OnRemove(Character& character) {
    Busy = false;
    slowmo.Kill();
    TimeManager::Instance()->RemoveOwner(this);
    SuperpowerSteps::Release(character, hpBarFollow, kSpeedKey, true);
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
