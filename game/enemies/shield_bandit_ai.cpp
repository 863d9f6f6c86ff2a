/*
 * Runs a shielded enemy through approach, wind-up, a combo of strikes, raising the shield, holding
 * it and resting. Update calls RunFrame, and Step handles the current state, handing each strike
 * to StrikeStep. The timed phases share one timer that is cleared on every change between them,
 * and most pass their elapsed fraction to the animator as the clip position. Damage is reduced
 * only while the state is Armor, whatever the shield effect shows. The effect and the bar's icon
 * can also be changed by clip events through the handler, while death, ragdoll and flight clear
 * both along with any swing.
 */
#include "game/enemies/shield_bandit_ai.h"

#include "engine/animation/animator.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"
#include "game/ui/health_bar.h"

namespace Orvik::RuntimeFlow {

namespace {

// A phase's fraction; a phase of no length counts as done.
float Fraction(float timer, float length) {
    // The result is not clamped: 0.2 of 0.8 gives 0.25, but a timer past its length gives more
    // than 1.
    return length > 0 ? timer / length : 1.0f;
}

}  // namespace

// The two done flags are left out because they are progress within a running combo, not settings.
void ShieldBanditAI::Attack::Reflect(engine::Fields& f) {
    f("attackDuration", attackDuration);
    f("damageOffset", damageOffset);
    f("stateName", stateName);
    f("moveOffset", moveOffset);
    f("stepCurve", stepCurve);
    f("moveStepDuration", moveStepDuration);
    f("moveStepByAttack", moveStepByAttack);
    f("swingOffset", swingOffset);
    f("swingDestroyOffset", swingDestroyOffset);
}

void ShieldBanditAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("chargeDuration", chargeDuration);
    f("attackDistance", attackDistance);
    f("attacks", attacks);
    f("armorTransition", armorTransition);
    f("armorDuration", armorDuration);
    f("armorPercent", armorPercent);
    f("armorRadius", armorRadius);
    f("cooldownDuration", cooldownDuration);
    f("shieldFXOffset", shieldFXOffset);
    f("yHitOffset", yHitOffset);
    f("swingRoot", swingRoot);
}

std::string ShieldBanditAI::TemplateFault() const {
    if (attacks.empty()) return "gives its ShieldBanditAI no attacks";
    for (size_t i = 0; i < attacks.size(); ++i)
        if (!(attacks[i].attackDuration > 0))
            return engine::Format(
                "gives its ShieldBanditAI a strike of no length (attacks[{0}].attackDuration)",
                static_cast<int>(i));
    return {};
}

void ShieldBanditAI::OnSetup() {
    sb.clear();
    sb.reserve(64);
    // This must run while the radius is still the ordinary one, since the value is what gets
    // restored when the shield drops.
    if (class Enemy* enemy = Enemy()) startRadius = enemy->Radius();
}

float ShieldBanditAI::DamageModifier(float damage, IAttacker* /*attacker*/, AttackType /*type*/) {
    // At 50 percent a hit of 40 becomes 20. The percentage belongs within 0 to 100, as anything
    // above turns the damage negative. Raising the shield gives no protection yet.
    const float modified = _state == State::Armor ? damage * (1 - armorPercent / 100) : damage;
    sb = engine::Format("unmodified damage - {0}, modified damage - {1}", damage, modified);
    engine::Log::Info(sb);
    return modified;
}

void ShieldBanditAI::OnDamage(float damage, IAttacker* attacker, AttackType type) {
    AI::OnDamage(damage, attacker, type);
    // The cast yields null for a null attacker as well as for other kinds, so both end here
    // without a spark.
    if (!dynamic_cast<Character*>(attacker) || _state != State::Armor) return;
    class Enemy* enemy = Enemy();
    // The spark uses the shield point last stored by ShieldFXPos, which the Armor phase refreshes
    // while the effect lives.
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::RiotShieldHit,
                                        shieldFXPos + engine::Vector3(0, yHitOffset, 0),
                                        engine::QuaternionIdentity, enemy->transform()->parent());
}

void ShieldBanditAI::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    Enemy()->SetRadius(startRadius);
    // The ragdoll can interrupt a combo halfway, and the strikes' done flags would otherwise carry
    // over into the next one.
    ResetAttacks();
    DestroyFX();
    DestroySwing();
    HideShield();
}

void ShieldBanditAI::OnDeath() {
    AI::OnDeath();
    Enemy()->SetRadius(startRadius);
    DestroyFX();
    DestroySwing();
    HideShield();
}

void ShieldBanditAI::OnFly() {
    AI::OnFly();
    DestroyFX();
    DestroySwing();
    ResetAttacks();
    HideShield();
}

void ShieldBanditAI::PlayFX() {
    // Both the clip event and the end of the transition call this; whichever comes first creates
    // the effect and the other leaves it alone.
    if (shieldFX) return;
    class Enemy* enemy = Enemy();
    const engine::Vector3 at = ShieldFXPos();
    const float yaw = enemy->Direction().x > 0 ? 210.0f : 0.0f;
    // The effect hangs under the bandit's parent, not the bandit, so it does not follow by itself;
    // Step moves it on each Armor frame.
    shieldFX = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::RiotShield, at,
                                                   engine::Euler(0, yaw, 0), enemy->transform()->parent());
}

void ShieldBanditAI::DestroyFX() {
    // Clearing the reference after the push makes repeated calls harmless and lets PlayFX create a
    // new effect for the next block.
    if (Orvik::FX::FXItem* item = shieldFX.get()) Orvik::FX::FXPool::Instance()->Push(item);
    shieldFX = nullptr;
}

engine::Vector3 ShieldBanditAI::ShieldFXPos() {
    class Enemy* enemy = Enemy();
    const float sign = enemy->Direction().x < 0 ? -1.0f : 1.0f;
    // With the bandit at x 10 and an x offset of 0.5, facing left gives 9.5 and facing right 10.5.
    // Calling this also updates the point where sparks appear.
    shieldFXPos =
        enemy->Position() + engine::Vector3(sign * shieldFXOffset.x, shieldFXOffset.y, shieldFXOffset.z);
    return shieldFXPos;
}

void ShieldBanditAI::DestroySwing() {
    if (Orvik::FX::FXItem* item = swingFX.second.get()) Orvik::FX::FXPool::Instance()->Push(item);
    swingFX = {0.0f, nullptr};
}

void ShieldBanditAI::ResetAttacks() {
    currentAttackIndex = 0;
    for (Attack& attack : attacks) {
        attack.isAttackDone = false;
        attack.isMoveDone = false;
    }
}

void ShieldBanditAI::HideShield() {
    if (class Enemy* enemy = Enemy())
        if (Orvik::UI::HealthBar* bar = enemy->HealthBar()) bar->HideShield();
}

void ShieldBanditAI::Update() {
    RunFrame(-1);  // its phases play their states themselves
}

bool ShieldBanditAI::StrikeStep() {
    class Enemy* enemy = Enemy();
    // While frozen, neither the timer nor the clip position advances, so the strike continues from
    // the same point.
    if (enemy->FreezeAttack) return false;
    engine::Animator* animator = enemy->Animator();
    Attack& attack = attacks[currentAttackIndex];
    n = Fraction(_timer, attack.attackDuration);
    if (animator) animator->Play(attack.stateName, 0, n);
    if (n > attack.moveOffset && !attack.isMoveDone) {
        moveStepTimer = 0;
        // The step is measured from this saved position. Each later frame sets an absolute place
        // rather than adding to the last one, so the curve gives the distance from here.
        pos = enemy->Position();
        attack.isMoveDone = true;
    }
    // The swing is stored with its own strike's destroy fraction, so the removal test below does
    // not depend on which strike is current by then.
    if (n > attack.swingOffset && !swingFX.second)
        swingFX = {attack.swingDestroyOffset,
                   Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GangsterSwing, swingRoot.get())};
    if (attack.isMoveDone) {
        ITarget* target = _target.get();
        // The step stops pushing once the target is within its approach distance plus 0.1, which
        // keeps the bandit from being carried through it.
        if (target && enemy->DistanceTo(target) > target->ApproachDistance() + 0.1f && !enemy->IsDead()) {
            const float step = attack.stepCurve.Evaluate(Fraction(moveStepTimer, attack.moveStepDuration));
            // With a step of 0.1, a curve value of 0.5 and a time factor of 1, a unit direction
            // puts the bandit 0.05 beyond the saved position.
            enemy->transform()->SetPosition(pos + enemy->Direction() * attack.moveStepByAttack * step *
                                                      enemy->GetFactorDeltaTime());
        }
        // The step's clock runs on even when the target is too close to move, so the curve stays
        // in time with the strike.
        moveStepTimer += AttackDeltaTime();
    }
    if (n > attack.damageOffset && !attack.isAttackDone) {
        HitTarget(attackDistance);
        // Set even when nothing was hit, so each strike makes a single attempt.
        attack.isAttackDone = true;
    }
    if (swingFX.second && n > swingFX.first) DestroySwing();
    // The end is tested after the offsets, so a frame that overshoots can still trigger them: at
    // 1.1 s of a 1 s strike, n is 1.1 and a damage offset of 0.95 is still met.
    if (_timer > attack.attackDuration) {
        if (currentAttackIndex + 1 < static_cast<int>(attacks.size())) {
            ++currentAttackIndex;
        } else {
            // The flags must be cleared after the last strike; otherwise the next combo would play
            // its clips without steps or hits.
            ResetAttacks();
            _state = State::ArmorTransition;
        }
        _timer = 0;
    } else {
        _timer += AttackDeltaTime();
    }
    return true;
}

bool ShieldBanditAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (animator) animator->Play("Idle");
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            return true;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            if (TargetIsHero()) {
                // The walk of every kind, platform jumps included; false on arrival.
                if (!MoveToTarget(0.1f)) {
                    // Clearing the timer here gives the wind-up its full length whatever the
                    // previous phase left behind.
                    _timer = 0;
                    _state = State::Charge;
                    return false;
                }
                if (animator) animator->Play("Move");
            } else if (enemy->DistanceTo(_target.get()) > enemy->ApproachDistance()) {
                if (animator) animator->Play("Move");
                if (!enemy->FreezeMove) WalkAlongDirection();
            } else {
                _state = State::Wait;
            }
            return true;
        }
        case State::Charge:
            if (_timer > chargeDuration) {
                _timer = 0;
                _state = State::Attack;
                return true;
            }
            n = Fraction(_timer, chargeDuration);
            if (animator) animator->Play("Charge", 0, n);
            // The wind-up, strikes and shield raising run on attack time, while the block and the
            // rest below use plain enemy time, so attack scaling does not stretch those two.
            _timer += AttackDeltaTime();
            return true;
        case State::Attack:
            // A combo changed to none since the template was checked has nothing to strike.
            if (attacks.empty()) {
                _state = State::ArmorTransition;
                return true;
            }
            // The index survives between frames, so a combo that has become shorter could leave it
            // past the end; it then starts again from the first strike.
            if (currentAttackIndex >= static_cast<int>(attacks.size())) currentAttackIndex = 0;
            return StrikeStep();
        case State::ArmorTransition:
            if (_timer > armorTransition) {
                PlayFX();
                _timer = 0;
                _state = State::Armor;
                // The wider body and the damage block begin together here, even if a clip event
                // has already shown the effect.
                enemy->SetRadius(armorRadius);
                if (Orvik::UI::HealthBar* bar = enemy->HealthBar()) bar->ShowShield();
                return true;
            }
            // A transition of no length still plays one frame, with the fraction at 1, because the
            // test above needs a timer greater than 0.
            n = Fraction(_timer, armorTransition);
            if (animator) animator->Play("ArmorTransition", 0, n);
            _timer += AttackDeltaTime();
            return true;
        case State::Armor:
            if (_timer > armorDuration) {
                DestroyFX();
                _timer = 0;
                _state = State::Cooldown;
                // Going back to the saved radius must accompany each normal end of the block, or
                // the body would stay wide through the next approach.
                enemy->SetRadius(startRadius);
                return true;
            }
            n = Fraction(_timer, armorDuration);
            if (animator) animator->Play("Block", 0, n);
            _timer += enemy->DeltaTime();
            // A clip event may have removed the effect before the timer ran out; the block itself
            // goes on, as it depends on the state alone.
            if (Orvik::FX::FXItem* item = shieldFX.get()) item->transform()->SetPosition(ShieldFXPos());
            return true;
        case State::Cooldown:
            // Reaching the duration exactly is enough here, so a cooldown of 0 ends on its first
            // frame.
            if (_timer >= cooldownDuration) {
                _timer = 0;
                _state = State::FindTarget;
                return true;
            }
            if (animator) animator->Play("Idle");
            _timer += enemy->DeltaTime();
            return true;
        case State::Wait:
            if (animator) animator->Play("Idle");
            // Waiting lasts one step: a target that is still live is approached again, otherwise a
            // new search begins.
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            return true;
        default:
            return true;
    }
}

void ShieldBanditAnimationHandler::Reflect(engine::Fields& f) {
    f("shieldBanditAI", shieldBanditAI);
    f.Method("OnShieldUp", &ShieldBanditAnimationHandler::OnShieldUp);
    f.Method("OnShieldDown", &ShieldBanditAnimationHandler::OnShieldDown);
}

void ShieldBanditAnimationHandler::OnShieldUp() {
    if (ShieldBanditAI* ai = shieldBanditAI.get()) ai->PlayFX();
}

void ShieldBanditAnimationHandler::OnShieldDown() {
    // Only the visible parts go, the effect and the bar's icon; the state, radius and damage block
    // stay under the control of Step.
    if (ShieldBanditAI* ai = shieldBanditAI.get()) {
        ai->DestroyFX();
        ai->HideShield();
    }
}

}  // namespace Orvik::RuntimeFlow
