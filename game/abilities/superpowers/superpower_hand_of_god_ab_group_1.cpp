/*
 * Drops meteors on the street while the hero holds a hand pose. OnAdd seizes the hero and starts
 * Launch as a routine on it; Launch waits, creates the meteors, moves them each frame and calls
 * DoDamage for each one that lands. When none are left, Launch itself removes the ability, which
 * leads to OnRemove. Waits, pose and fall are all timed on the real clock, so the slow motion
 * started by the launch does not stretch them.
 */
#include "game/abilities/superpowers/superpower_hand_of_god_ab_group_1.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXPool;
using Orvik::FX::FXType;

constexpr const char* kState = "HandOfGod_ABGroup_1";
constexpr const char* kEndTrigger = "EndHandOfGod";

double Now() {
    return engine::Time::realtimeSinceStartup();
}

// A sound group that does not exist is skipped silently.
void Play(const char* sound) {
    if (engine::AudioManager::SoundGroupExists(sound)) engine::AudioManager::PlaySound(sound);
}

// The hero's animator when its controller has the hand pose; the menu's has not.
engine::Animator* PoseAnimator(Character& hero) {
    // Every pose and trigger call goes through this check, so on a controller without the state
    // the whole launch runs with no pose.
    engine::Animator* animator = hero.Animator();
    return animator && animator->HasState(0, kState) ? animator : nullptr;
}

}  // namespace

void SuperpowerHandOfGod_ABGroup_1::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("_debrisPrefab", _debrisPrefab);
    f("_debrisExplosion", _debrisExplosion);
    f("_debrisSizeMin", _debrisSizeMin);
    f("_debrisSizeMax", _debrisSizeMax);
    f("normalizedAnimation", normalizedAnimation);
    f("animationTime", animationTime);
    f("_waitDebris", _waitDebris);
    f("_delayDebrisDestory", _delayDebrisDestory);
    f("_debrisPositions", _debrisPositions);
    f("_debrisDirection", _debrisDirection);
    f("_debrisSpeedMin", _debrisSpeedMin);
    f("_debrisSpeedMax", _debrisSpeedMax);
    f("_damageRadius", _damageRadius);
    f("_damageMultiplier", _damageMultiplier);
    f("_physicForce", _physicForce);
    f("_userControlReleseDelay", _userControlReleseDelay);
    f("_postTimeGodeModeOff", _postTimeGodeModeOff);
    f("superpunchSlowmo", superpunchSlowmo);
    f("handFx", handFx);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            // The negated test refuses 0 and NaN as well as upward directions.
            if (!(_debrisDirection.y < 0))
                ctx->FailAt("_debrisDirection",
                            "the meteors' fall direction must point down, or none would land");
            if (!_debrisPositions.empty() && !_debrisPrefab)
                ctx->FailAt("_debrisPrefab", "meteor positions are set but no meteor template");
        });
}

void SuperpowerHandOfGod_ABGroup_1::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _character = &character;
    // The hero's own speed update sets it again on its next frame.
    if (engine::Animator* animator = character.Animator()) animator->SetSpeed(0);
    SuperpowerSteps::Seize(character);
    // The routine runs on the hero and not on this object, so it gets a ref to the ability to
    // notice when that is gone.
    character.StartRoutine(Launch(this));
    hpBarTrack = character.StartRoutine(character.HPBarFollow());
    Busy = true;
}

// Maps the time since launch to a share of animationTime and sends it through the curve: 0.5 s
// into a 2 s animation evaluates the curve at 0.25. An animationTime of 0 or less evaluates it at
// 1. The share is not clamped here.
void SuperpowerHandOfGod_ABGroup_1::PlayHandPose(Character& hero, double now) {
    engine::Animator* animator = PoseAnimator(hero);
    if (!animator) return;
    const float e = animationTime > 0 ? static_cast<float>((now - launchTime) / animationTime) : 1;
    animator->Play(kState, 0, normalizedAnimation.Evaluate(e));
}

void SuperpowerHandOfGod_ABGroup_1::EndHandPose(Character& hero) {
    if (engine::Animator* animator = PoseAnimator(hero)) animator->SetTrigger(kEndTrigger);
}

// Raised ground counts only for positions strictly within kDepthBand of the hero's depth;
// elsewhere, or where there is no location, world or span, the ground is at 0.
float SuperpowerHandOfGod_ABGroup_1::GroundHeight(const Character& hero, engine::Vector3 position) const {
    const float heroZ = hero.transform()->position().z;
    if (!(position.z > heroZ - kDepthBand && position.z < heroZ + kDepthBand)) return 0;
    Location* location = hero.GetLocation();
    World* world = location ? location->World() : nullptr;
    const auto span = world ? world->GetVerticalDomain(position.x) : nullptr;
    return span ? span->height : 0;
}

// Runs in two phases, the wait and the fall. Both read members of this object, so after each wait
// self and the hero are tested before anything else is touched.
engine::Routine SuperpowerHandOfGod_ABGroup_1::Launch(engine::Ref<SuperpowerHandOfGod_ABGroup_1> self) {
    Character* hero = _character.get();
    if (!hero) co_return;
    engine::Ref<Character> heroRef = hero;
    launchTime = Now();
    // Launch can set the end trigger on many frames, so one may be left over from an earlier use;
    // it is cleared first, or it could end the new pose at once.
    if (engine::Animator* animator = PoseAnimator(*hero)) animator->ResetTrigger(kEndTrigger);
    PlayHandPose(*hero, launchTime);
    // The effect is given the hand bone's transform rather than a point; without a ragdoll or that
    // bone it is left out.
    if (handFx != FXType::None)
        if (::Ragdoll* ragdoll = hero->Ragdoll())
            if (Ragdoll::Bone* hand = ragdoll->GetBone(BoneType::RightHand); hand && hand->Transform())
                FXPool::Instance()->Play(handFx, hand->Transform());
    superpunchSlowmo.StartSlow();

    // The pose advances during the wait too. With a _waitDebris of 0 the loop is skipped and the
    // meteors appear without a frame between.
    while (launchTime + _waitDebris > Now()) {
        PlayHandPose(*hero, Now());
        co_await engine::NextFrame();
        if (!self || !heroRef) co_return;
    }

    struct Meteor {
        engine::Ref<engine::GameObject> object;
        float speed = 0;
    };
    std::vector<Meteor> meteors;
    // Without a template the list stays empty, and the first pass of the fall loop ends the
    // superpower.
    if (_debrisPrefab) {
        Runtime* runtime = Runtime::Instance();
        for (const engine::Vector3& offset : _debrisPositions) {
            engine::GameObject* made =
                engine::Instantiate(_debrisPrefab.get(), runtime ? runtime->transform() : nullptr, false);
            // Offsets are added to where the hero stands after the wait, not to where it stood at
            // launch.
            made->transform()->SetPosition(hero->transform()->position() + offset);
            const float size = engine::Random::Range(_debrisSizeMin, _debrisSizeMax);
            made->transform()->SetLocalScale({size, size, size});
            meteors.push_back({made, engine::Random::Range(_debrisSpeedMin, _debrisSpeedMax)});
        }
    }

    // Normalizing makes a meteor's speed independent of the vector's length: (0, -2, 0) becomes
    // (0, -1, 0), so at speed 10 a step of 0.02 s moves it down by 0.2.
    const engine::Vector3 direction = engine::Normalize(_debrisDirection);
    const double fallStart = Now();
    while (true) {
        // Tested at the top of the loop, so the launch ends one frame after the last impact, or at
        // once when no meteor was made.
        if (meteors.empty()) {
            hero->SetUserInputIgnore(false);
            EndHandPose(*hero);
            superpunchSlowmo.EndSlow();
            // Last: the removal frees this copy.
            hero->RemoveAbility(this);
            co_return;
        }
        Play("meteorite_fall");
        const float step = engine::Time::unscaledDeltaTime();
        // Once the fall has lasted kLongestFall, each remaining meteor explodes where it is, which
        // bounds the launch even if one never reaches the ground.
        const bool overdue = Now() - fallStart >= kLongestFall;
        for (size_t i = 0; i < meteors.size();) {
            engine::GameObject* meteor = meteors[i].object.get();
            if (!meteor) {  // gone with its scene
                meteors.erase(meteors.begin() + static_cast<long>(i));
                continue;
            }
            engine::Transform* t = meteor->transform();
            t->SetPosition(t->position() + direction * (meteors[i].speed * step));
            const engine::Vector3 p = t->position();
            // A meteor lands once it is strictly below the ground: over ground at 0 it goes on
            // falling at y = 0.1 and lands at y = -0.1.
            if (!overdue && !(GroundHeight(*hero, p) > p.y)) {
                ++i;
                continue;
            }
            // The impact is put at height 0 even when the meteor struck raised ground, so the
            // explosion and the damage radius are centred at that level.
            const engine::Vector3 impact(p.x, 0, p.z);
            // The object stays for _delayDebrisDestory, but leaving the list stops its movement
            // and keeps it from landing twice.
            engine::Destroy(meteor, _delayDebrisDestory);
            FXPool::Instance()->Play(_debrisExplosion, impact, engine::QuaternionIdentity);
            DoDamage(*hero, impact, _damageRadius);
            meteors.erase(meteors.begin() + static_cast<long>(i));
            Play("grenade_launcher_explosion");
        }
        const double now = Now();
        // The release is tested first and can come while meteors still fall. With a release delay
        // of 3 s and an animation of 2 s, the pose ends at 2.5 s while input stays blocked, and at
        // 3.1 s input returns. An animationTime of 0 or less holds the final pose until the
        // release.
        if (now > launchTime + _userControlReleseDelay) {
            hero->SetUserInputIgnore(false);
            EndHandPose(*hero);
        } else if (animationTime <= 0 || (now - launchTime) / animationTime <= 1) {
            PlayHandPose(*hero, now);
        } else {
            EndHandPose(*hero);
        }
        co_await engine::NextFrame();
        if (!self || !heroRef) co_return;
    }
}

// Enemies in reach are collected before any is hurt, so what one hit causes cannot change who else
// is in reach. An enemy exactly at the radius is not hit.
void SuperpowerHandOfGod_ABGroup_1::DoDamage(Character& character, engine::Vector3 origin, float radius) {
    const float damage = SuperpowerSteps::PunchDamage(character, _damageMultiplier);
    std::vector<engine::Ref<Enemy>> reached;
    for (const auto& ref : SuperpowerSteps::StreetCandidates(character))
        if (Enemy* enemy = ref.get(); enemy && enemy->DistanceTo(origin) < radius) reached.push_back(ref);
    for (const auto& ref : reached) {
        Enemy* enemy = ref.get();
        if (!enemy) continue;
        ::Ragdoll* ragdoll = enemy->Ragdoll();
        // One already flying is thrown again, unhurt.
        if (!(ragdoll && ragdoll->ActiveRagdoll()))
            enemy->AddDamage(damage, &character, AttackType::NORMAL, true, true);
        // The ref is read again because the damage may have destroyed the enemy.
        if (!(enemy = ref.get())) continue;
        // An impact anywhere on the enemy's right throws it right and up, one on its left or level
        // with it straight up: never to the left, though the impact lies level with the enemy's
        // feet in its own lane.
        const engine::Vector3 u = engine::Normalize(origin - enemy->Position());
        // Just the sign of u.x counts, not its size: an impact at x = 5 throws an enemy at x = 3
        // along (1, 1, 0), and one at x = 7 along (0, 1, 0).
        const engine::Vector3 force = engine::Vector3(u.x > 0 ? 1.0f : 0.0f, 1, 0) * _physicForce;
        SuperpowerSteps::Throw(*enemy, force, kGetUpDelay);
    }
}

// The HP bar routine started in OnAdd is stopped here, while the god mode routine is left running
// on the hero to end after its delay.
void SuperpowerHandOfGod_ABGroup_1::OnRemove(Character& character) {
    Busy = false;
    if (engine::Animator* animator = character.Animator()) animator->SetSpeed(1);
    character.StartRoutine(SuperpowerSteps::GodModeOff(_postTimeGodeModeOff, &character));
    if (hpBarTrack) character.StopRoutine(hpBarTrack);
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
