/*
 * Plays a superpower as a timed sequence: rays freeze enemies on both sides, then a clap sends out
 * waves that shatter the frozen ones. OnAdd takes hold of the hero and starts LaunchRoutine, which
 * runs the phases by waiting between them and finally removes the ability. The fronts are separate
 * routines on the hero, two for the rays and two for the clap, and may still be running after
 * that. They therefore work from a Launch that carries cloned settings and a shared list of frozen
 * enemies. The last clap wave thaws whatever was not shattered.
 */
#include "game/abilities/superpowers/ability_deep_freeze.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/abilities/cold_tint.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXPool;
using Orvik::FX::FXType;

constexpr float kLoopCrossFade = 0.2f;

// Returns live items to the pool and skips those already gone. Emptying the list keeps an item
// from being pushed twice.
void PushAll(std::vector<engine::Ref<Orvik::FX::FXItem>>& items) {
    for (const auto& ref : items)
        if (Orvik::FX::FXItem* item = ref.get()) FXPool::Instance()->Push(item);
    items.clear();
}

}  // namespace

void AbilityDeepFreeze::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("_coldRayOffset", _coldRayOffset);
    f("_coldRayFx", _coldRayFx);
    f("_deepFreezeEndClapFx", _deepFreezeEndClapFx);
    f("_iceOnEnemiesFx", _iceOnEnemiesFx);
    f("_enemyDestructionFx", _enemyDestructionFx);
    f("bonesToFreeze", bonesToFreeze);
    f("_frozenSaturation", _frozenSaturation);
    f("_frozenModR", _frozenModR);
    f("_frozenModG", _frozenModG);
    f("_frozenModB", _frozenModB);
    f("_coldTintChangeTime", _coldTintChangeTime);
    f("useFrozenSaturation", useFrozenSaturation);
    f("_targetBlinkBlend", _targetBlinkBlend);
    f("_blinkTweenTime", _blinkTweenTime);
    f("_color1", _color1);
    f("_color2", _color2);
    f("_blinkingSpeed", _blinkingSpeed);
    f("useBlinking", useBlinking);
    f("_freezeEnemiesStartAnimationName", _freezeEnemiesStartAnimationName);
    f("_freezeEnemiesLoopAnimationName", _freezeEnemiesLoopAnimationName);
    f("_clapAnimationName", _clapAnimationName);
    f("_timeBeforeFreezeRayVfx", _timeBeforeFreezeRayVfx);
    f("_freezeLoopAnimTime", _freezeLoopAnimTime);
    f("_clapAnimTime", _clapAnimTime);
    f("_clapWaveTime", _clapWaveTime);
    f("_affector", _affector);
    f("_effectDistance", _effectDistance);
    f("_coldRayEffectSpeed", _coldRayEffectSpeed);
    f("_clapWaveEffectSpeed", _clapWaveEffectSpeed);
    f("_clapWaveDamageMultiplier", _clapWaveDamageMultiplier);
    f("_physicForce", _physicForce);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    f("shake", shake);
    f("_postTimeGodeModeOff", _postTimeGodeModeOff);
    // A launch without its stun would freeze nobody for good: the asset must name one.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_affector) ctx->FailAt("_affector", "Deep Freeze needs the stun template its rays give");
        });
}

AbilityDeepFreeze::Frozen* AbilityDeepFreeze::IceOnEnemies::Find(const Enemy* enemy) {
    // Needed because an entry whose enemy was destroyed also yields null and would otherwise
    // match.
    if (!enemy) return nullptr;
    for (Frozen& entry : entries)
        if (entry.enemy.get() == enemy) return &entry;
    return nullptr;
}

// Bundles what a front needs without reaching back into this ability. The settings clone is made
// on the first call and reused by the later ones, so all fronts read the same values.
AbilityDeepFreeze::Launch AbilityDeepFreeze::MakeLaunch() {
    Launch launch;
    if (!_settings) _settings = engine::Instantiate(this);
    launch.settings = _settings;
    launch.ice = _iceOnEnemies;
    launch.hero = _character;
    return launch;
}

void AbilityDeepFreeze::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _character = &character;
    // Each launch gets its own list, and it must exist before the routine starts. Fronts of an
    // earlier launch keep theirs through the shared pointer.
    _iceOnEnemies = std::make_shared<IceOnEnemies>();
    // The hero's own speed update sets it again on its next frame.
    if (engine::Animator* animator = character.Animator()) animator->SetSpeed(0);
    SuperpowerSteps::Seize(character);
    character.StartRoutine(LaunchRoutine(this));
    Busy = true;
}

// The self reference is tested after each wait, because the ability may be destroyed while the
// routine is suspended and the next step uses its members. The waits add up: the clap animation
// starts _timeBeforeFreezeRayVfx plus _freezeLoopAnimTime after the launch.
engine::Routine AbilityDeepFreeze::LaunchRoutine(engine::Ref<AbilityDeepFreeze> self) {
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    shake.DoShake(1);
    if (Character* hero = _character.get())
        if (engine::Animator* animator = hero->Animator())
            animator->Play(_freezeEnemiesStartAnimationName, 0, 0);
    co_await engine::Seconds(_timeBeforeFreezeRayVfx);
    if (!self) co_return;
    StartFreezeRayVfx();
    co_await engine::Seconds(_freezeLoopAnimTime);
    if (!self) co_return;
    PlayClapAnim();
    co_await engine::Seconds(_clapAnimTime);
    if (!self) co_return;
    StartClapVfx();
    co_await engine::Seconds(_clapWaveTime);
    if (!self) co_return;
    // Undoes the fade and slow motion begun at the top. OnEnd stays last, since it asks the hero
    // to remove this ability.
    superpunchFade.RestoreAllRuntime();
    superpunchSlowmo.EndSlow();
    OnEnd();
}

void AbilityDeepFreeze::StartFreezeRayVfx() {
    Character* hero = _character.get();
    if (!hero) return;
    engine::Transform* t = hero->transform();
    if (_coldRayFx != FXType::None) {
        // The offset's x becomes the distance to either side along z: an offset of (1, 2, 3) puts
        // the rays at (3, 2, -1) and (3, 2, 1). The second is also rolled by 180 degrees to mirror
        // the first.
        const engine::Vector3 o = _coldRayOffset;
        _coldRayFxLeftInst =
            FXPool::Instance()->Play(_coldRayFx, {o.z, o.y, -o.x}, engine::Euler(0, 90, 0), t);
        _coldRayFxRightInst =
            FXPool::Instance()->Play(_coldRayFx, {o.z, o.y, o.x}, engine::Euler(0, 90, 180), t);
    }
    // Taken once, so both fronts spread from where the hero stood when the rays began.
    const engine::Vector3 origin = t->position();
    hero->StartRoutine(FreezeEnemies(MakeLaunch(), origin, {-1, 0, 0}));
    hero->StartRoutine(FreezeEnemies(MakeLaunch(), origin, {1, 0, 0}));
    if (engine::Animator* animator = hero->Animator())
        animator->CrossFadeInFixedTime(_freezeEnemiesLoopAnimationName, kLoopCrossFade);
}

// Moves a front outwards frame by frame and freezes each candidate it reaches. The parameters are
// taken by value because the routine outlives the call that starts it; references to the caller's
// temporaries would dangle after the first wait. Candidates are gathered once, so an enemy that
// joins the side later is not considered.
engine::Routine AbilityDeepFreeze::FreezeEnemies(Launch launch, engine::Vector3 origin,
                                                 engine::Vector3 direction) {
    const AbilityDeepFreeze& s = *launch.settings;
    const int d = engine::RoundToInt(direction.x);
    engine::Log::Info(engine::Format("{0}", direction));
    Character* hero = launch.hero.get();
    if (!hero) co_return;
    std::vector<engine::Ref<Enemy>> candidates = SuperpowerSteps::SideCandidates(*hero, d);
    float distance = 0;
    for (bool last = false; !last;) {
        last = SuperpowerSteps::AdvanceFront(distance, s._coldRayEffectSpeed, s._effectDistance);
        // From an origin at x 2, a front going left has reached x -1 at distance 3.
        const float frontX = origin.x + direction.x * distance;
        // Returning true drops the enemy from this ray for good; returning false looks at it again
        // next frame.
        std::erase_if(candidates, [&](const engine::Ref<Enemy>& ref) {
            Enemy* enemy = ref.get();
            if (!enemy) return true;  // destroyed meanwhile
            // A god-mode enemy stays a candidate: it may lose god mode before the ray ends.
            if (enemy->IsGod || !enemy->CanAffect(nullptr, s._affector.get())) return false;
            if (!SuperpowerSteps::Reached(d, enemy->transform()->position().x, frontX)) return false;
            Freeze(s, *launch.ice, *enemy);
            return true;
        });
        // The pass at full distance is still made, but nothing is waited for after it.
        if (!last) co_await engine::NextFrame();
    }
}

void AbilityDeepFreeze::Freeze(const AbilityDeepFreeze& s, IceOnEnemies& ice, Enemy& enemy) {
    // A new list, replacing an earlier one of this launch.
    if (Frozen* earlier = ice.Find(&enemy)) {
        PushAll(earlier->ice);
        *earlier = Frozen{};
        earlier->enemy = &enemy;
    } else {
        ice.entries.push_back(Frozen{});
        ice.entries.back().enemy = &enemy;
    }
    // Looked up only now, when both branches have left an entry in the list; adding one may also
    // move the others.
    Frozen& frozen = *ice.Find(&enemy);
    if (s.useFrozenSaturation) Tint(s, enemy, 0, 1);
    if (s.useBlinking) {
        for (engine::Renderer* r : BodyRenderers(enemy)) {
            engine::Material* m = r->material();
            m->SetColor("_BlinkingColor1", s._color1);
            m->SetColor("_BlinkingColor2", s._color2);
            m->SetFloat("_BlinkingSpeed", s._blinkingSpeed);
            // Blends in from the material's present value, so an enemy that is already blinking
            // does not flicker.
            const float target = s._targetBlinkBlend;
            engine::Tweens::To([m] { return m->GetFloat("_Blinking"); },
                               [m](float v) { m->SetFloat("_Blinking", v); }, target, s._blinkTweenTime, r);
        }
    }
    // One piece of ice goes on each listed bone. A body without a ragdoll, a missing bone or an
    // effect the pool does not give is passed over, and the enemy is stunned all the same.
    if (s._iceOnEnemiesFx != FXType::None)
        if (::Ragdoll* ragdoll = enemy.Ragdoll())
            for (BoneType type : s.bonesToFreeze)
                if (Ragdoll::Bone* bone = ragdoll->GetBone(type); bone && bone->Transform())
                    if (auto* item = FXPool::Instance()->Play(s._iceOnEnemiesFx, engine::Vector3(0, 0, 0),
                                                              engine::QuaternionIdentity, bone->Transform()))
                        frozen.ice.emplace_back(item);
    enemy.AddAffector<AffectorStun>(s._affector.get());
}

void AbilityDeepFreeze::Tint(const AbilityDeepFreeze& s, Enemy& enemy, float from, float to) {
    ColdTint{s._frozenSaturation, s._frozenModR, s._frozenModG, s._frozenModB, s._coldTintChangeTime}.Tween(
        enemy, from, to);
}

void AbilityDeepFreeze::PlayClapAnim() {
    if (Character* hero = _character.get())
        if (engine::Animator* animator = hero->Animator()) animator->Play(_clapAnimationName, 0, 0);
    if (_coldRayFx == FXType::None) return;
    // The rays end with the clap. Clearing the handles as they are pushed leaves nothing here
    // pointing at items the pool may hand out again.
    for (auto* ray : {&_coldRayFxLeftInst, &_coldRayFxRightInst}) {
        if (Orvik::FX::FXItem* item = ray->get()) FXPool::Instance()->Push(item);
        *ray = nullptr;
    }
}

void AbilityDeepFreeze::StartClapVfx() {
    Character* hero = _character.get();
    if (!hero) return;
    if (_deepFreezeEndClapFx != FXType::None)
        _clapWaveFxInst = FXPool::Instance()->Play(_deepFreezeEndClapFx, engine::Vector3(0, 0, 0),
                                                   engine::QuaternionIdentity, hero->transform());
    const engine::Vector3 origin = hero->transform()->position();
    // Both waves are counted before either starts. Counted one at a time, a first wave that
    // finished at once would bring the count from 1 to 0 and thaw the enemies the second was still
    // to shatter.
    _iceOnEnemies->wavesRunning += 2;
    hero->StartRoutine(DamageEnemies(MakeLaunch(), origin, {-1, 0, 0}));
    hero->StartRoutine(DamageEnemies(MakeLaunch(), origin, {1, 0, 0}));
}

engine::Routine AbilityDeepFreeze::DamageEnemies(Launch launch, engine::Vector3 origin,
                                                 engine::Vector3 direction) {
    const AbilityDeepFreeze& s = *launch.settings;
    const int d = engine::RoundToInt(direction.x);
    engine::Log::Info(engine::Format("{0}", direction));
    Character* hero = launch.hero.get();
    // A missing hero skips the wave but not the countdown at the end, without which the remaining
    // enemies would keep their ice and tint.
    if (hero) {
        // Rolled once per wave: the two sides may take different damage.
        const float damage = SuperpowerSteps::PunchDamage(*hero, s._clapWaveDamageMultiplier);
        std::vector<engine::Ref<Enemy>> candidates = SuperpowerSteps::SideCandidates(*hero, d);
        float distance = 0;
        for (bool last = false; !last;) {
            last = SuperpowerSteps::AdvanceFront(distance, s._clapWaveEffectSpeed, s._effectDistance);
            const float frontX = origin.x + direction.x * distance;
            std::erase_if(candidates, [&](const engine::Ref<Enemy>& ref) {
                Enemy* enemy = ref.get();
                if (!enemy) return true;
                // Searched again on each pass, because the list may have grown during the wait.
                // Enemies that were never frozen stay candidates, since a ray may still reach
                // them.
                Frozen* frozen = launch.ice->Find(enemy);
                if (!frozen || frozen->shattered) return false;
                if (!SuperpowerSteps::Reached(d, enemy->transform()->position().x, frontX)) return false;
                // If the hero vanished during the wave, the enemy is dropped unshattered and left
                // to ThawTheRest.
                if (Character* h = launch.hero.get()) Shatter(s, *h, *frozen, damage, d);
                return true;
            });
            if (!last) co_await engine::NextFrame();
        }
    }
    // The count goes from 2 to 1 to 0, so whichever side finishes last cleans up for both,
    // including frozen enemies that no wave reached.
    if (--launch.ice->wavesRunning == 0) ThawTheRest(s, *launch.ice);
}

// Expects a live enemy in the entry, which DamageEnemies ensures by finding it through the enemy
// itself. The entry is marked first, so neither a wave nor the final clean-up handles it again.
void AbilityDeepFreeze::Shatter(const AbilityDeepFreeze& s, Character& hero, Frozen& frozen, float damage,
                                int side) {
    Enemy& enemy = *frozen.enemy;
    frozen.shattered = true;
    if (s._enemyDestructionFx != FXType::None)
        FXPool::Instance()->Play(s._enemyDestructionFx, enemy.transform()->position(),
                                 engine::QuaternionIdentity);
    // The ice goes back to the pool before the hit, which may kill the enemy whose bones carry it.
    Thaw(s, frozen);
    // Throws outwards and up in equal parts: side -1 with a force of 10 gives (-10, 10, 0).
    const engine::Vector3 force = engine::Vector3(static_cast<float>(side), 1, 0) * s._physicForce;
    SuperpowerSteps::HitAndThrow(enemy, damage, &hero, force, kGetUpDelay);
}

// Takes back the looks only: tint, blinking and ice. The stun is not touched here. With the enemy
// gone, only the ice is left to return.
void AbilityDeepFreeze::Thaw(const AbilityDeepFreeze& s, Frozen& frozen) {
    Enemy* enemy = frozen.enemy.get();
    if (enemy && s.useFrozenSaturation) Tint(s, *enemy, 1, 0);
    if (enemy && s.useBlinking)
        for (engine::Renderer* r : BodyRenderers(*enemy)) {
            engine::Material* m = r->material();
            engine::Tweens::To([m] { return m->GetFloat("_Blinking"); },
                               [m](float v) { m->SetFloat("_Blinking", v); }, 0.0f, s._blinkTweenTime, r);
        }
    PushAll(frozen.ice);
}

void AbilityDeepFreeze::ThawTheRest(const AbilityDeepFreeze& s, IceOnEnemies& ice) {
    for (Frozen& frozen : ice.entries) {
        if (frozen.shattered) continue;
        frozen.shattered = true;
        // A destroyed enemy took its renderers with it; its ice, where still live, goes back.
        Thaw(s, frozen);
    }
}

void AbilityDeepFreeze::OnEnd() {
    Busy = false;
    Character* hero = _character.get();
    // Lets the clap effect play on where it is, keeping its world position, instead of staying
    // tied to the hero.
    if (Orvik::FX::FXItem* clap = _clapWaveFxInst.get()) clap->transform()->SetParent(nullptr, true);
    if (hero) hero->RemoveAbility(this);
}

// Gives the hero back: animation speed and input return at once, while god mode lasts
// _postTimeGodeModeOff longer. That delay runs as the character's routine, so it does not hang on
// this ability staying alive.
void AbilityDeepFreeze::OnRemove(Character& character) {
    if (engine::Animator* animator = character.Animator()) animator->SetSpeed(1);
    character.SetUserInputIgnore(false);
    character.StartRoutine(SuperpowerSteps::GodModeOff(_postTimeGodeModeOff, &character));
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
