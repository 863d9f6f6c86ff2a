/*
 * Holds the steps that superpowers are built from: taking and giving back control of the hero,
 * gathering targets, moving a front, hitting and throwing, and driving animation and camera. The
 * functions keep no state of their own; what lasts between calls, such as a front's distance, a
 * tween or a routine handle, belongs to the caller and is passed in. Seize and Release form a pair
 * around a superpower's run.
 */
#include "game/abilities/superpowers/superpower_steps.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow::SuperpowerSteps {

// Copies the references as they are, so callers must test them for null.
std::vector<engine::Ref<Enemy>> SideCandidates(Character& hero, int side) {
    std::vector<engine::Ref<Enemy>> candidates;
    for (const auto& layer : hero.Layers())
        if (layer && layer->direction == side)
            candidates.insert(candidates.end(), layer->enemies.begin(), layer->enemies.end());
    return candidates;
}

std::vector<engine::Ref<Enemy>> StreetCandidates(Character& hero) {
    std::vector<engine::Ref<Enemy>> candidates;
    Location* location = hero.GetLocation();
    World* world = location ? location->World() : nullptr;
    if (!world) return candidates;
    for (const auto& span : world->_verticalDomains) {
        if (!span) continue;
        for (const auto& layer : span->_layers) {
            if (!layer) continue;
            for (const auto& ref : layer->enemies)
                if (Enemy* enemy = ref.get();
                    enemy && std::none_of(candidates.begin(), candidates.end(),
                                          [enemy](const engine::Ref<Enemy>& e) { return e.get() == enemy; }))
                    candidates.push_back(ref);
        }
    }
    return candidates;
}

float FrontStep(float speed) {
    Runtime* runtime = Runtime::Instance();
    return speed * (runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime()));
}

// Landing exactly on `reach` does not count as arriving: with a reach of 10, a step from 9 to 10
// returns false, and the next forward step is cut back to 10 and returns true. Further forward
// steps would return true again, so the caller has to stop there.
bool AdvanceFront(float& distance, float speed, float reach) {
    distance += FrontStep(speed);
    if (distance <= reach) return false;
    distance = reach;
    return true;
}

void Seize(Character& hero) {
    hero.SetIsGod(true);
    hero.SetUserInputIgnore(true);
    hero.Look({1, 0});
}

void Release(Character& hero, engine::RoutineHandle& hpBarFollow, const char* key, bool keepGod) {
    // The follow stops before the bar is reset, or it could move the bar away again.
    if (hpBarFollow) hero.StopRoutine(hpBarFollow);
    hero.HPBarTrack(engine::Vector3(0, 0, 0));
    hero.RemoveAnimatorSpeedKey(key);
    hero.SetUserInputIgnore(false);
    if (!keepGod) hero.SetIsGod(false);
}

// Asks the damage table on every call, so a caller that wants one roll for several enemies must
// keep the result.
float PunchDamage(Character& hero, float multiplier) {
    return Orvik::Data::DB::Instance()->damage()->GetBaseDamage(Orvik::Data::DamageData::ItemID::PUNCH_0,
                                                                hero.Abilities()) *
           multiplier;
}

void HitAndThrow(Enemy& enemy, float damage, IAttacker* attacker, engine::Vector3 force, float getUpDelay) {
    // Damage comes first because Throw chooses its way by whether the enemy is dead.
    enemy.AddDamage(damage, attacker, AttackType::NORMAL, true, true);
    Throw(enemy, force, getUpDelay);
}

void Throw(Enemy& enemy, engine::Vector3 force, float getUpDelay) {
    if (!enemy.IsDead()) {
        enemy.TransitionToRagdoll(force);
        enemy.TransitionToAnimation(getUpDelay);
        return;
    }
    // A dead enemy without a ragdoll or a body bone is left as it is.
    if (::Ragdoll* ragdoll = enemy.Ragdoll())
        if (Ragdoll::Bone* bone = ragdoll->GetBone(BoneType::Body)) bone->AddForce(force);
}

void PlayState(Character& hero, const char* state) {
    if (engine::Animator* animator = hero.Animator(); animator && animator->HasState(0, state))
        animator->Play(state, 0, 0);
}

float ClipLength(Character& hero, const char* clip) {
    const auto* found = AnimatorExtention::GetAnimationClipFromAnimatorByName(hero.Animator(), clip);
    // The 0 for a missing clip makes SpeedRequest do nothing.
    return found ? found->length : 0;
}

void SpeedRequest(Character& hero, const char* key, float clipLength, float time) {
    // A clip of 1.6 seconds to be played in 0.8 gets a speed of 2. The test on `time` also avoids
    // a division by zero.
    if (clipLength > 0 && time > 0) hero.SetAnimatorSpeed(key, clipLength / time, 3);
}

void TweenCameraOffset(engine::Tween& z, engine::Tween& y, float toZ, float toY, float duration) {
    // Old tweens are killed first, since two on the same axis would fight over the offset. The new
    // ones start from its present value, so an interrupted move goes on without a jump.
    z.Kill();
    y.Kill();
    Eye* eye = Eye::Instance();
    if (!eye) return;
    z = engine::Tweens::To([eye] { return eye->additionalOffset.z; },
                           [eye](float v) { eye->additionalOffset.z = v; }, toZ, duration, eye);
    y = engine::Tweens::To([eye] { return eye->additionalOffset.y; },
                           [eye](float v) { eye->additionalOffset.y = v; }, toY, duration, eye);
}

engine::Routine GodModeOff(float time, engine::Ref<Character> character) {
    co_await engine::SecondsRealtime(time);
    // The hero may be gone after the wait, hence the reference instead of a pointer.
    if (Character* hero = character.get()) hero->SetIsGod(false);
}

}  // namespace Orvik::RuntimeFlow::SuperpowerSteps
