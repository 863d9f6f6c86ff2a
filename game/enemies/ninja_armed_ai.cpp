/*
 * Runs an enemy that works through a list of attacks, each with its own wind-up, reach and
 * duration. Step is the state machine: Move starts the first attack, Charge and Attack then
 * alternate while _currentAttackIndex climbs, and after the last one the index returns to 0 for
 * the cooldown. CurrentAttack supplies the figures for the telegraph, the toss-forbidden range,
 * the timing and the hit, so the index has to change before any of them is set up. _timer is
 * shared by the states and cleared on each change into a timed one.
 */
#include "game/enemies/ninja_armed_ai.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void NinjaArmedAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_aimTemplate", _aimTemplate);
    f("_distanceAttack", _distanceAttack);
    f("_attacks", _attacks);
    f("_animateVelocity", _animateVelocity);
    f("_chains", _chains);
    f("swingFX", swingFX);
    f("trails", trails);
    // Clip events call this by name, so the text version is the one registered under ChainActive.
    f.Method("ChainActive", &NinjaArmedAI::ChainActiveText);
}

std::string NinjaArmedAI::TemplateFault() const {
    if (_attacks.empty()) return "gives its NinjaArmedAI no attacks (_attacks)";
    if (!_aimTemplate) return "gives its NinjaArmedAI no telegraph (_aimTemplate)";
    return {};
}

// With three attacks an index of 5 gives the last and -1 the first. An empty list gives a static
// default attack, so the returned reference is valid in that case too.
const NinjaArmedAI::Attack& NinjaArmedAI::CurrentAttack() const {
    static const Attack none;
    if (_attacks.empty()) return none;
    return _attacks[std::clamp(_currentAttackIndex, 0, static_cast<int>(_attacks.size()) - 1)];
}

void NinjaArmedAI::Aim() {
    // Removed before the new one is made, so that two telegraphs are not tracked at once; if no
    // new one can be made, _currentAim stays null.
    if (LineAim* aim = _currentAim.get()) engine::Destroy(aim->gameObject());
    _currentAim = nullptr;
    engine::GameObject* made = _aimTemplate ? engine::Instantiate(_aimTemplate.get()) : nullptr;
    LineAim* aim = made ? made->GetComponent<LineAim>() : nullptr;
    if (!aim) return;
    _currentAim = aim;
    made->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    aim->SetLenght(CurrentAttack().distanceDamage);
    aim->BeginAim();
}

void NinjaArmedAI::AimWithRange() {
    Aim();
    const float x = Enemy()->Position().x;
    const float reach = CurrentAttack().distanceDamage;
    // Covers both sides whatever the facing: at x 4 with a reach of 1.5 it spans 2.5 to 5.5.
    SetTossForbidden(x - reach, x + reach);
}

void NinjaArmedAI::ChainActive(bool active) {
    for (const auto& chain : _chains)
        if (engine::Renderer* renderer = chain.get()) renderer->gameObject()->SetActive(active);
}

void NinjaArmedAI::SetTrails(bool active) {
    for (const auto& trail : trails)
        if (engine::GameObject* object = trail.get()) object->SetActive(active);
}

void NinjaArmedAI::SetSwing(bool active) {
    if (engine::GameObject* object = swingFX.get()) object->SetActive(active);
}

void NinjaArmedAI::OnDeath() {
    if (LineAim* aim = _currentAim.get()) engine::Destroy(aim->gameObject());
    // Ragdoll and flight lead here as well, so this can run more than once; the cleared reference
    // makes a later pass skip the destroy.
    _currentAim = nullptr;
    SetSwing(false);
    SetTrails(false);
    ChainActive(false);
    RemoveTossForbidden();
}

void NinjaArmedAI::Update() {
    RunFrame(_animateVelocity);
}

// Returns false in one case, when the target is lost in Move; unlike a plain attack pause, the
// strikes here return true and keep the spacing step.
bool NinjaArmedAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            return true;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            ITarget* target = _target.get();
            const float d = enemy->DistanceTo(target);
            if (TargetIsHero()) {
                // _distanceAttack decides when the series begins, while each hit is tested against
                // that attack's own distanceDamage. The two are set separately, so a series can
                // begin outside the first attack's reach.
                if (d <= _distanceAttack) {
                    _timer = 0;
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        if (CurrentAttack().durationCharger != 0) {
                            _state = State::Charge;
                            // Fired once on entry; the Charge state then sets the pose itself from
                            // _timer on each frame.
                            if (animator) animator->SetTrigger("Charge");
                            AimWithRange();
                        } else {
                            _state = State::Attack;
                            // Cleared on every strike, also without a wind-up: else only the first
                            // round's lands.
                            _isAttackDone = false;
                        }
                    } else {
                        _state = State::FirstAttack;
                    }
                } else if (!enemy->FreezeMove) {
                    WalkAlongDirection();
                }
            } else if (d > target->ApproachDistance()) {
                if (!enemy->FreezeMove) WalkAlongDirection();
            } else {
                _state = State::Wait;
            }
            return true;
        }
        case State::Charge: {
            const float length = CurrentAttack().durationCharger;
            if (_timer > length) {
                _state = State::Attack;
                // Re-armed for each attack of the list, because the previous strike left it true.
                _isAttackDone = false;
                _timer = 0;
                // The swing belongs to the wind-up and ends here, while the trails stay on until
                // the last attack is over.
                SetSwing(false);
            } else {
                // A later attack passes through Charge even with a wind-up of 0. Then _timer 0 is
                // not above length 0, so one frame is shown at full progress, and the strike
                // follows once _timer has moved.
                if (animator) animator->CrossFade("Charge", 0.1f, 0, length > 0 ? _timer / length : 1);
                _timer += AttackDeltaTime();
                SetSwing(true);
                SetTrails(true);
            }
            return true;
        }
        case State::Attack: {
            const Attack& attack = CurrentAttack();
            if (_timer > attack.durationAttack) {
                _timer = 0;
                // With three attacks, indices 0 and 1 lead on to another Charge and index 2 ends
                // the series.
                if (_currentAttackIndex < static_cast<int>(_attacks.size()) - 1) {
                    _state = State::Charge;
                    ++_currentAttackIndex;
                    // Comes after the increment, since telegraph and range take their reach from
                    // CurrentAttack.
                    AimWithRange();
                } else {
                    _state = State::Cooldown;
                    _currentAttackIndex = 0;
                    SetTrails(false);
                }
                return true;
            }
            const float t = _timer / attack.durationAttack;
            if (animator) animator->CrossFade(attack.name, 0.1f, 0, t);
            // A stun holds back only the hit.
            if (!enemy->FreezeAttack && t > attack.normalizeDamage && !_isAttackDone) {
                if (HitTarget(attack.distanceDamage)) {
                    if (ITarget* target = _target.get())
                        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::PunchNinjaArmed, {0, 1.5f, 0},
                                                            engine::QuaternionIdentity, target->transform());
                    // A hit lifts the range early; after a miss it remains in place at this point.
                    RemoveTossForbidden();
                }
                // Spent by a miss too, so a strike tests the target once and not on every
                // remaining frame.
                _isAttackDone = true;
            }
            // Time runs on through FreezeAttack: a hit held back can still land later in the same
            // strike once the freeze ends, and is lost if the strike runs out first.
            _timer += AttackDeltaTime();
            return true;
        }
        case State::Cooldown:
            StandingCooldown();
            return true;
        case State::Wait:
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            return true;
        case State::FirstAttack:
            StandingFirstWait(false);
            return true;
        default:
            return true;
    }
}

}  // namespace Orvik::RuntimeFlow
