/*
 * Runs a boss as a cycle of state objects: find a target, walk to it, charge, strike, cool down
 * and search again, with a separate wait behind a target that is not the hero. Building a state
 * object is its entry, Behaviour is its frame and OnDisable its exit. EnterState sets the state
 * value, builds the new object and only then lets the old one exit, and several exits rely on that
 * order. The states share currentAttack, the aim, the toss range, the health bar routine and the
 * list of running effects. Death, ragdoll and flight end a state from outside through
 * LeaveCurrentState, which leaves the object in its slot.
 */
#include "game/enemies/boss_bandits_leader_ai.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

using Leader = Boss_BanditsLeader_AI;

void Leader::StateBase::ChangeState(std::unique_ptr<StateBase>& slot, std::unique_ptr<StateBase> next) {
    // Its own Behaviour may be what asked: the object stays until the owner's next frame.
    data->retired = std::exchange(slot, std::move(next));
    OnDisable();
    destroyed = true;
}

class Leader::FindTarget_State : public StateBase {
public:
    explicit FindTarget_State(Leader* owner) : StateBase(owner) {
        // Nothing here depends on the attacks, so this state can be built even when the list is
        // empty.
        if (engine::Animator* animator = data->Enemy()->Animator()) animator->Play("Idle");
    }
    void Behaviour() override {
        if (!data->HasLiveTarget()) data->_target = data->FindTarget();
        if (data->_target) data->ChangeState(State::Move);
    }
};

class Leader::Move_State : public StateBase {
public:
    explicit Move_State(Leader* owner) : StateBase(owner) {
        if (engine::Animator* animator = data->Enemy()->Animator()) animator->SetBool("Walk", true);
    }
    void Behaviour() override {
        class Enemy* enemy = data->Enemy();
        // Comes before the target checks, so a frozen leader neither walks nor changes state.
        if (enemy->FreezeMove) return;
        // A lost target is looked for again: waiting for it would wait for good.
        if (!data->HasLiveTarget()) {
            data->ChangeState(State::FindTarget);
            return;
        }
        ITarget* target = data->Target();
        const float d = enemy->DistanceTo(target);
        if (data->TargetIsHero()) {
            // The hero gets 0.1 of slack and other targets get none. With an approach distance of
            // 1.5, the charge starts at 1.6, while behind another target the leader walks on until
            // 1.5 and then waits.
            if (d <= target->ApproachDistance() + 0.1f)
                data->ChangeState(State::Charge);
            else
                data->WalkAlongDirection();
        } else if (d <= target->ApproachDistance()) {
            data->ChangeState(State::Wait);
        } else {
            data->WalkAlongDirection();
        }
    }
    void OnDisable() override {
        if (engine::Animator* animator = data->Enemy()->Animator()) animator->SetBool("Walk", false);
    }
};

class Leader::Charge_State : public StateBase {
public:
    // Keeps a pointer into the attacks vector, as the strike and the cooldown do, so the vector
    // must not grow or shrink while such a state exists. currentAttack has to be a valid index.
    explicit Charge_State(Leader* owner) : StateBase(owner), attack(&data->attacks[data->currentAttack]) {
        class Enemy* enemy = data->Enemy();
        if (engine::Animator* animator = enemy->Animator())
            animator->CrossFade(attack->chargeStateName, 0.2f);
        if (attack->hasArea)
            if (ThugAim* aim = data->aim.get()) {
                if (engine::ParticleSystem* particle = aim->Particle()) {
                    engine::Vector3 scale = particle->transform()->localScale();
                    // Stretches the telegraph to the reach of this attack: a distance of 6 gives a
                    // z scale of 2. It is set before the aim begins, since attacks sharing the aim
                    // may differ in reach.
                    scale.z = attack->attackDistance / ZScaleDivider;
                    particle->transform()->SetLocalScale(scale);
                }
                aim->BeginAim();
                engine::Ref<ThugAim> shown(aim);
                // The telegraph stays up through the strike, so the handler is kept on the leader
                // and not on this state; OnDeath calls it.
                data->onDeath = [shown] {
                    if (ThugAim* a = shown.get()) a->EndAim();
                };
                if (data->TargetIsHero()) {
                    // Covers only the side the hero stands on and is not moved later. With the
                    // leader at 10, a reach of 3 and the hero at 8, the range is 7 to 10.
                    const float x = enemy->Position().x;
                    const float reach = attack->attackDistance;
                    if (data->Target()->Position().x < x)
                        data->SetTossForbidden(x - reach, x);
                    else
                        data->SetTossForbidden(x, x + reach);
                }
            }
        // Stops a routine left from before, so that two never follow the bar at once.
        data->StopHPBar();
        data->hpBarTreck = enemy->StartRoutine(enemy->HPBarFollow());
    }
    void Behaviour() override {
        // Tested before the division, so n does not go past 1.
        if (timer > attack->chargeDuration) {
            data->ChangeState(State::Attack);
            return;
        }
        // The clip is placed by the timer each frame instead of running by itself. With a duration
        // of 2, a timer of 0.5 shows it at a quarter, and whatever slows AttackDeltaTime slows the
        // picture equally.
        n = timer / attack->chargeDuration;
        if (engine::Animator* animator = data->Enemy()->Animator())
            animator->Play(attack->chargeStateName, 0, n);
        timer += data->AttackDeltaTime();
    }
    // The strike keeps the bar following; any other way out stops it, so a charge cut short
    // leaves no routine behind for the next charge to double.
    void OnDisable() override {
        if (data->state() != State::Attack) data->StopHPBar();
    }
    // Runs even when the exit has already been taken, and stops the bar whatever the state value
    // is.
    void OnDeath() override { data->StopHPBar(); }

    Leader::Attack* attack;
    float n = 0;
};

class Leader::Attack_State : public StateBase {
public:
    explicit Attack_State(Leader* owner)
        : StateBase(owner),
          attack(&data->attacks[data->currentAttack]),
          nextAttack((data->currentAttack + 1) % static_cast<int>(data->attacks.size())) {
        class Enemy* enemy = data->Enemy();
        current = enemy->StartRoutine(PlayOnce(enemy->Animator(), attack->attackStateName));
    }
    void Behaviour() override {
        if (timer > attack->attackDuration) {
            data->ChangeState(State::Cooldown);
            return;
        }
        class Enemy* enemy = data->Enemy();
        n = timer / attack->attackDuration;
        if (engine::Animator* animator = enemy->Animator()) animator->Play(attack->attackStateName, 0, n);
        // A started effect is remembered in instance and not started twice. If PlaySwing gives
        // null, the next frame tries again.
        for (FXPlay& effect : attack->effects)
            if (!effect.instance && effect.normalizedTime <= n) effect.instance = data->PlaySwing(effect);
        const int count = static_cast<int>(attack->damageOffsets.size());
        // Deals at most one hit a frame, in list order. With offsets {0.3, 0.6}, the first falls
        // once n reaches 0.3 and the second at 0.6; the index then stays on the last entry, where
        // its flag blocks a repeat. This needs damageFlags to be as long as damageOffsets, which
        // OnSetup sees to.
        if (count > 0 && n >= attack->damageOffsets[damageIndex] && !attack->damageFlags[damageIndex]) {
            ITarget* target = data->Target();
            // The leader's radius comes off the reach: a distance of 3 and a radius of 0.5 hit
            // only a target nearer than 2.5. A miss still shakes and uses up the hit.
            if (auto* damageable = dynamic_cast<IDamageable*>(target);
                damageable && enemy->DistanceTo(target) < attack->attackDistance - enemy->Radius())
                damageable->AddDamage(enemy->Damage().Value() * attack->damageMul, enemy, AttackType::NORMAL,
                                      true, true);
            if (attack->doShake) attack->shake.DoShake(1);
            attack->damageFlags[damageIndex] = true;
            damageIndex = std::min(damageIndex + 1, count - 1);
        }
        timer += data->AttackDeltaTime();
    }
    void OnDisable() override {
        data->Enemy()->StopRoutine(current);
        // The flags and instances belong to the attack and outlive this state; left set, they
        // would silence its hits and effects the next time round. The effects themselves stay in
        // swingsFX and go back on their own timers.
        std::fill(attack->damageFlags.begin(), attack->damageFlags.end(), false);
        for (FXPlay& effect : attack->effects) effect.instance = nullptr;
        if (attack->hasArea) {
            data->RemoveToss();
            if (ThugAim* aim = data->aim.get()) aim->EndAim();
        }
        data->StopHPBar();
        // The cooldown object already exists by now and has taken its pointer, so it still uses
        // the pause of the attack just played. A strike cut short also passes the turn on, while a
        // broken charge leaves the same attack for next time.
        data->currentAttack = nextAttack;
    }

    // The name is taken by value because a coroutine keeps its own copy of it, whereas a reference
    // could outlive the string.
    static engine::Routine PlayOnce(engine::Animator* animator, std::string name) {
        if (animator) animator->Play(name);
        co_await engine::NextFrame();
    }

    Leader::Attack* attack;
    engine::RoutineHandle current;
    int nextAttack;
    float n = 0;
    int damageIndex = 0;
};

class Leader::Cooldown_State : public StateBase {
public:
    explicit Cooldown_State(Leader* owner) : StateBase(owner), attack(&data->attacks[data->currentAttack]) {
        if (engine::Animator* animator = data->Enemy()->Animator()) animator->CrossFade("Idle", 0.2f);
    }
    void Behaviour() override {
        if (timer > attack->cooldown)
            data->ChangeState(State::FindTarget);
        else
            timer += data->AttackDeltaTime();
    }

    Leader::Attack* attack;
};

class Leader::Wait_State : public StateBase {
public:
    explicit Wait_State(Leader* owner) : StateBase(owner) {
        if (engine::Animator* animator = data->Enemy()->Animator()) animator->Play("Idle");
    }
    // Queued behind an enemy that died or went: it looks again rather than wait for a ragdoll.
    void Behaviour() override {
        // EnterState is used because ChangeState would do nothing if the state value already read
        // FindTarget.
        if (!data->HasLiveTarget()) data->EnterState(State::FindTarget);
    }
};

void Leader::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("attacks", attacks);
    f("aim", aim);
    f("leftForearm", leftForearm);
    f("HitSounds", HitSounds);
    f.Method("PlayHaptics", &Leader::PlayHaptics);
}

// Returns the first fault, or an empty string. An attack without damageOffsets would play through
// and never hurt anyone.
std::string Leader::TemplateFault() const {
    if (attacks.empty()) return "gives its Boss_BanditsLeader_AI no attacks";
    for (size_t i = 0; i < attacks.size(); ++i)
        if (attacks[i].damageOffsets.empty())
            return "gives attack " + std::to_string(i) + " of its Boss_BanditsLeader_AI no damageOffsets";
    return {};
}

void Leader::OnSetup() {
    swingsFX.clear();
    // Put straight into the slot, without an exit for whatever was there and without touching the
    // state value.
    currentState = std::make_unique<FindTarget_State>(this);
    for (Attack& attack : attacks) attack.damageFlags.assign(attack.damageOffsets.size(), false);
}

void Leader::Update() {
    class Enemy* enemy = Enemy();
    // No Behaviour is running at this point, so the object left last frame can be deleted. It is
    // done before the death check so that a dead leader lets go of it as well.
    retired.reset();
    if (!enemy || enemy->IsDead() || !currentState) return;
    LookAlongDirection();
    currentState->Behaviour();
    UpdatePosition(20);
}

std::unique_ptr<Leader::StateBase> Leader::MakeState(State value) {
    // These three take a pointer to the current attack as they are built, and the strike divides
    // by the number of attacks, so an empty list must be stopped here.
    if (attacks.empty() && (value == State::Charge || value == State::Attack || value == State::Cooldown))
        return nullptr;
    switch (value) {
        case State::FindTarget:
            return std::make_unique<FindTarget_State>(this);
        case State::Move:
            return std::make_unique<Move_State>(this);
        case State::Charge:
            return std::make_unique<Charge_State>(this);
        case State::Attack:
            return std::make_unique<Attack_State>(this);
        case State::Cooldown:
            return std::make_unique<Cooldown_State>(this);
        case State::Wait:
            return std::make_unique<Wait_State>(this);
        default:
            return nullptr;
    }
}

void Leader::ChangeState(State newState) {
    if (newState == _state) return;
    EnterState(newState);
}

void Leader::EnterState(State value) {
    // Set before anything else because the charge's exit reads it to tell whether the strike
    // follows. If no object can be made, the value still changes and the old object stays in
    // place.
    _state = value;
    std::unique_ptr<StateBase> next = MakeState(value);
    if (!next) return;
    if (currentState)
        currentState->ChangeState(currentState, std::move(next));
    else
        currentState = std::move(next);
}

// Marks the object as left without removing it, so a ragdoll followed by death runs the exit once.
void Leader::LeaveCurrentState() {
    StateBase* state = currentState.get();
    if (!state || state->destroyed) return;
    state->OnDisable();
    state->destroyed = true;
}

void Leader::RemoveToss() {
    RemoveTossForbidden();
}

void Leader::StopHPBar() {
    if (class Enemy* enemy = Enemy()) enemy->StopRoutine(hpBarTreck);
    hpBarTreck = {};
}

Orvik::FX::FXItem* Leader::PlaySwing(const FXPlay& play) {
    Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance();
    Orvik::FX::FXItem* item = pool->Play(play.type, play.root.get());
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    // Added to the local position the item has after Play, so the offset is relative to the root.
    t->SetLocalPosition(t->localPosition() + play.positionOffset);
    swingsFX.emplace_back(item);
    engine::Ref<Leader> self(this);
    engine::Ref<Orvik::FX::FXItem> held(item);
    // Only an effect still listed goes back: one DestroySwing returned is no longer ours.
    engine::Tweens::DelayedCall(
        play.lifetime,
        [self, held] {
            Leader* leader = self.get();
            Orvik::FX::FXItem* live = held.get();
            if (!leader || !live) return;
            auto it =
                std::find_if(leader->swingsFX.begin(), leader->swingsFX.end(),
                             [live](const engine::Ref<Orvik::FX::FXItem>& e) { return e.get() == live; });
            if (it == leader->swingsFX.end()) return;
            // Taken off the list before it is pushed, so DestroySwing cannot return the same item
            // a second time.
            leader->swingsFX.erase(it);
            live->Push();
        },
        this);
    return item;
}

void Leader::DestroySwing() {
    // The list is emptied first; the delayed calls still pending then find nothing of theirs and
    // leave the items alone.
    std::vector<engine::Ref<Orvik::FX::FXItem>> out = std::exchange(swingsFX, {});
    for (const auto& item : out)
        if (Orvik::FX::FXItem* live = item.get()) live->Push();
}

void Leader::OnDeath() {
    AI::OnDeath();
    if (onDeath) onDeath();
    RemoveToss();
    LeaveCurrentState();
    // Called even if a ragdoll has already ended the state, since LeaveCurrentState skips the exit
    // in that case.
    if (currentState) currentState->OnDeath();
    DestroySwing();
}

void Leader::CutShort() {
    // Needed here because the charge's exit leaves the telegraph and the toss range up for the
    // strike to use; a charge broken off has no strike to clear them.
    if (ThugAim* telegraph = aim.get()) telegraph->EndAim();
    RemoveToss();
    LeaveCurrentState();
    DestroySwing();
}

void Leader::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    CutShort();
}

void Leader::OnFly() {
    AI::OnFly();
    CutShort();
}

void Leader::OnDeactiveRagdoll() {
    AI::OnDeactiveRagdoll();
    // Swapped without calling the old state's exit, which CutShort already ran when the ragdoll
    // began. The old object goes to retired in case the call came from inside it.
    retired = std::exchange(currentState, std::make_unique<FindTarget_State>(this));
}

}  // namespace Orvik::RuntimeFlow
