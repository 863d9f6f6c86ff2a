/*
 * Runs a throw as a timed sequence. Do arms it if the hero may throw, and Process then advances
 * toss time on every call, poses the animation to match and releases the prop once. At the release
 * the shield goes on, the camera focus starts and the prop takes over its own flight. Process
 * reports the attack done when toss time reaches `duration`.
 */
#include "game/combat/toss_attack.h"

#include "engine/animation/animator.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/combat/character.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

// Takes the stealth shield off the hero of the level running when the tween ends.
void RemoveShield() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* level = runtime ? runtime->CurrentLocation() : nullptr;
    if (Character* hero = level ? level->Character() : nullptr) hero->RemoveAbility<AbilityShieldStealthy>();
}

}  // namespace

void TossAttack::Prepare() {
    _state = AttackState::Unidentified;
}

void TossAttack::Do(engine::Vector2Int direction, Character& hero, Location&) {
    if (!hero.CanTossObject(direction)) return;
    hero.Look(direction);
    time = 0;
    _state = AttackState::Attack;
    tossed = false;
}

AttackResult TossAttack::Process(engine::Vector2Int, Character& hero, Location&) {
    if (_state == AttackState::Unidentified) return AttackResult::AttackProcess;
    // The end is tested before the release, so `tossAnimationTimeOffset` must lie far enough below
    // `duration` for a frame to fall between them.
    if (time >= duration) {
        _state = AttackState::Unidentified;
        return AttackResult::AttackDone;
    }
    if (time >= tossAnimationTimeOffset && !tossed) {
        tossed = true;
        ::Runtime* runtime = ::Runtime::Instance();
        if (auto* shield = runtime ? dynamic_cast<Ability*>(runtime->shieldStealthy.get()) : nullptr)
            hero.AddAbility(shield, Orvik::Data::AbilityData::ItemID::SHIELD_STEALTHY, false);
        TossableObject* prop = hero.currentTossable.get();
        // Copied so that the callback, which runs later, does not depend on this attack.
        const float shieldTime = invulnerabilityTime;
        Eye::FocusTweener* focus = nullptr;
        // Once the focus ends (or at once while the camera cools down), the shield lasts
        // invulnerabilityTime more.
        auto onFocusEnd = [shieldTime] { engine::Tweens::DelayedCall(shieldTime, [] { RemoveShield(); }); };
        if (Eye* eye = Eye::Instance(); eye && prop) {
            focus = eye->TossFocus(prop->transform(), onFocusEnd);
            if (focus) focus->Play(1);
        } else {
            // With no camera or no prop there is no focus to wait for, so the shield's timer
            // starts here.
            onFocusEnd();
        }
        if (prop) {
            prop->Toss(&hero, focus);
            hero.RemoveTossable(prop);
        }
        hero.currentTossable = nullptr;
    }
    const float n = duration > 0 ? time / duration : 1;
    if (engine::Animator* animator = hero.Animator()) animator->CrossFade("Toss", crossFadeTime, 0, n);
    // The curve scales both the pose and the release moment: at rate 2 a frame of 0.02 s adds
    // 0.04. A rate of zero would stall the throw.
    time += playbackSpeed.Evaluate(n) * hero.DeltaTime();
    return AttackResult::AttackProcess;
}

}  // namespace Orvik::RuntimeFlow
