/*
 * Drives a boss as a state machine: Update runs at most one step method per call, chosen by
 * _state, and _timer counts the time inside that state. OnSetup hides the boss near a bridge and
 * holds the hero; StepAppear and StepAppearing bring it up and let the hero go. The cycle then
 * runs Move, Wait, SuperAttack, Wait, Attack, Wait and back to Move. Wait covers three different
 * pauses told apart by isJumped, so isJumped must be right before the switch to Wait. Stop breaks
 * off the running phase, and OnDeactiveRagdoll starts the cycle again.
 */
#include "game/enemies/boss_shark_head_ai.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_animation.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/location_markup.h"
#include "game/flow/street_environment.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void PlayFx(Orvik::FX::FXType type, engine::Vector3 position, engine::Quaternion rotation) {
    Orvik::FX::FXPool::Instance()->Play(type, position, rotation);
}

}  // namespace

void BossSharkHeadAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_openDelay", _openDelay);
    f("_openDuration", _openDuration);
    f("_startDelay", _startDelay);
    f("_sparyStartDuration", _sparyStartDuration);
    f("_endAnimOffset", _endAnimOffset);
    f("_sprayTransform", _sprayTransform);
    f("_distanceCamera", _distanceCamera);
    f("_jumpDistance", _jumpDistance);
    f("_jumpDamageRadius", _jumpDamageRadius);
    f("_jumpDamageMultiplyer", _jumpDamageMultiplyer);
    f("_timeBeforeJump", _timeBeforeJump);
    f("_flyJumpSpeed", _flyJumpSpeed);
    f("_timeFlyJumpAnim", _timeFlyJumpAnim);
    f("_rotationSpeed", _rotationSpeed);
    f("_warningAim", _warningAim);
    f("_headTransform", _headTransform);
    f("_teethAttackAim", _teethAttackAim);
    f("_distanceAttack", _distanceAttack);
    f("_timeBeforeAttack", _timeBeforeAttack);
    f("_teethDamageMultiplyer", _teethDamageMultiplyer);
    f("_teethFrequencyMesh", _teethFrequencyMesh);
    f("_teethAfterTimeIdle", _teethAfterTimeIdle);
    f("_teethAttackLength", _teethAttackLength);
    f("_teethDamageOffset", _teethDamageOffset);
}

// Returns the first fault found, or an empty string when the template has what the steps need. The
// two clips matter because ClipLength gives 0 for a missing one, and the entrance and the pause
// after the leap take their timing from them.
std::string BossSharkHeadAI::TemplateFault() const {
    const auto* enemy = gameObject()->GetComponent<class Enemy>();
    const engine::Animator* animator = enemy ? enemy->_animator.get() : nullptr;
    const engine::AnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
    for (const char* clip : {kWaterJumpClip, kJumpAttackClip})
        if (!controller || !controller->FindClip(clip))
            return std::string("gives its BossSharkHeadAI no clip \"") + clip + "\"";
    // AimWarning writes the damage radius into this child's tween, so the child alone is not
    // enough: it must carry the tween too.
    engine::Transform* child = _warningAim ? _warningAim->transform()->Find(kWarningChild) : nullptr;
    if (!child || !child->GetComponent<engine::TweenAnimation>())
        return std::string("gives its BossSharkHeadAI no warning (_warningAim) with a tweened child \"") +
               kWarningChild + "\"";
    if (!_teethAttackAim || !_teethAttackAim->bottomLine)
        return "gives its BossSharkHeadAI no line (_teethAttackAim) with a bottomLine";
    return {};
}

Character* BossSharkHeadAI::character() {
    // A target already set is kept; the level is asked only when there is none. A target that is
    // not a Character casts to null, so callers have to check the result.
    if (!_target) _target = LevelHero();
    return dynamic_cast<Character*>(_target.get());
}

void BossSharkHeadAI::SetStateAction(State value) {
    // Setting the current state again changes nothing: the timer runs on and the start flag stays
    // as it is. Going from one kind of Wait to another therefore takes a different state in
    // between.
    if (value == _state) return;
    _timer = 0;
    _isStartedStateAction = true;
    _state = value;
}

bool BossSharkHeadAI::isStartedStateAction() {
    // The flag stays set until somebody asks, so a step may ask late. StepAppearing does so only
    // after its delay and still gets its one start.
    const bool started = _isStartedStateAction;
    _isStartedStateAction = false;
    return started;
}

// Looks the length up in the table OnSetup filled. An unknown name reads as 0 and adds no entry.
float BossSharkHeadAI::ClipLength(const char* name) const {
    auto it = animationLengths.find(name);
    return it != animationLengths.end() ? it->second : 0;
}

// Walks the world's chunks and keeps the smallest distance in x, skipping empty chunks and those
// without a bridge marker. From x 10, bridges at 4 and 13 give 6 and 3, so the second wins.
engine::Transform* BossSharkHeadAI::FindNearestBridge(engine::Vector3 fromPosition) {
    class Enemy* enemy = Enemy();
    Location* location = enemy ? enemy->GetLocation() : nullptr;
    ::World* world = location ? location->World() : nullptr;
    if (!world) return nullptr;
    engine::Transform* nearest = nullptr;
    float best = 0;
    for (const auto& chunk : world->_enviroments) {
        if (!chunk) continue;
        auto* markup = chunk->GetComponent<Location02Markup>();
        engine::Transform* bridge = markup ? markup->Bridge.get() : nullptr;
        if (!bridge) continue;
        const float d = std::abs(bridge->position().x - fromPosition.x);
        // The null test lets the first bridge in while best is still 0; without it no distance
        // could be smaller.
        if (!nearest || d < best) {
            nearest = bridge;
            best = d;
        }
    }
    return nearest;
}

void BossSharkHeadAI::OnSetup() {
    class Enemy* enemy = Enemy();
    enemy->RemoveFromCharacterLayer();
    // Clip lengths are read once by name, since the steps time themselves by them instead of
    // asking the animator.
    animationLengths.clear();
    if (engine::Animator* animator = enemy->Animator())
        if (const engine::AnimatorController* controller = animator->runtimeAnimatorController())
            for (const engine::AnimationClip& clip : controller->animationClips)
                animationLengths[clip.name] = clip.length;
    Character* hero = character();
    // The hero is made immune and deaf to input for the entrance. heldHero remembers whom to give
    // back, and ReleaseHero does that at the end of the entrance, in Stop or in OnDestroy.
    if (hero) {
        hero->SetIsGod(true);
        hero->SetUserInputIgnore(true);
        heldHero = hero;
    }
    SetStateAction(State::Appear);

    engine::Transform* self = transform();
    if (hero)
        if (engine::Transform* bridge = FindNearestBridge(hero->Position())) {
            float x = bridge->position().x;
            const float heroX = hero->Position().x;
            // Keeps the boss off the hero's own spot by moving it to the far side of the bridge.
            // With the bridge at 10 and the hero at 11, x becomes 8, a gap of 3; with both at 10
            // it becomes 12, a gap of 2.
            if (std::abs(heroX - x) < 3) x += heroX > x ? -2.0f : 2.0f;
            self->SetPosition({x, 0, hero->Position().z});
        }

    engine::Ref<BossSharkHeadAI> boss(this);
    engine::Ref<Character> focused(hero);
    // The callback holds refs, not raw pointers, and gives up when either the boss or the hero is
    // gone by the time it runs.
    if (Eye::FocusTweener* focus = Eye::Instance()->BossFocus(self, [boss, focused] {
            BossSharkHeadAI* ai = boss.get();
            Character* h = focused.get();
            if (!ai || !h) return;
            engine::Transform* t = ai->transform();
            // Pulls a boss that is too far off up to the camera distance. With a gap of 15 and
            // _distanceCamera 12 the excess is 3, moved along the boss's forward, which the
            // rotation set below points at the hero.
            const float excess = std::abs(t->position().x - h->Position().x) - ai->_distanceCamera;
            if (excess > 0) t->Translate(t->forward() * excess, engine::Space::World);
        }))
        focus->Play(1);

    if (hero) {
        const engine::Vector3 towards = enemy->DirectionTo(hero);
        self->SetRotation(engine::LookRotation(towards));
        // Mirrored in x when the hero is on the +x side. The mirroring is for the entrance only:
        // StepAppearing and OnDeactiveRagdoll set the scale back to 1.
        self->SetLocalScale(towards.x > 0 ? engine::Vector3(-1, 1, 1) : engine::Vector3(1, 1, 1));
    }
    // Still under water.
    if (engine::Animator* animator = enemy->Animator()) animator->SetEnabled(false);
    // The animator and the body mesh go off together, and StepAppearing turns both on again once
    // the spray has played for _sparyStartDuration.
    if (::Ragdoll* ragdoll = enemy->Ragdoll())
        if (engine::SkinnedMeshRenderer* body = ragdoll->bodyMeshRenderer.get()) body->SetEnabled(false);
    AI::OnSetup();
}

// The weight runs from 0 for shut to 100 for wide open and goes to the first blend shape of the
// body. Without a ragdoll or a body mesh nothing happens.
void BossSharkHeadAI::SetJaw(float weight) {
    class Enemy* enemy = Enemy();
    if (::Ragdoll* ragdoll = enemy ? enemy->Ragdoll() : nullptr)
        if (engine::SkinnedMeshRenderer* body = ragdoll->bodyMeshRenderer.get())
            body->SetBlendShapeWeight(0, weight);
}

// Changes only the alpha: the colour is read back first so that its other channels survive.
void BossSharkHeadAI::SetHeadAlpha(float alpha) {
    engine::SkinnedMeshRenderer* head = _headTransform.get();
    if (!head) return;
    engine::Material* material = head->material();
    engine::Color colour = material->GetColor("_Color");
    colour.a = alpha;
    material->SetColor("_Color", colour);
}

// A dead boss takes no more steps. In WaitLanding nothing runs either, until OnDeactiveRagdoll
// moves on, and a state without a case here falls back to Move.
void BossSharkHeadAI::Update() {
    class Enemy* enemy = Enemy();
    if (!enemy || enemy->IsDead()) return;
    switch (_state) {
        case State::Appear:
            StepAppear();
            break;
        case State::Appearing:
            StepAppearing();
            break;
        case State::Move:
            StepMove();
            break;
        case State::Wait:
            StepWait();
            break;
        case State::SuperAttack:
            StepSuperAttack();
            break;
        case State::Attack:
            StepAttack();
            break;
        case State::WaitLanding:
            break;
        default:
            SetStateAction(State::Move);
            break;
    }
}

void BossSharkHeadAI::StepAppear() {
    class Enemy* enemy = Enemy();
    if (_timer >= _startDelay) {
        // The spray plays at its own transform when one is set, otherwise at the boss.
        engine::Transform* spray = _sprayTransform ? _sprayTransform.get() : transform();
        PlayFx(Orvik::FX::FXType::SharkHeadJumpWater, spray->position(), engine::QuaternionIdentity);
        SetStateAction(State::Appearing);
    }
    _timer += enemy->DeltaTime();
}

void BossSharkHeadAI::StepAppearing() {
    class Enemy* enemy = Enemy();
    const float s = _sparyStartDuration;
    const float w = ClipLength(kWaterJumpClip);
    if (_timer >= s) {
        if (isStartedStateAction()) {
            if (engine::Animator* animator = enemy->Animator()) animator->SetEnabled(true);
            if (::Ragdoll* ragdoll = enemy->Ragdoll())
                if (engine::SkinnedMeshRenderer* body = ragdoll->bodyMeshRenderer.get())
                    body->SetEnabled(true);
            isJumpAppear = true;
        }
        // The strike effect comes before the end by the size of a negative _endAnimOffset. For a 3
        // s clip and the default -1.69 that is 1.91 s against 3.6 s. Clearing isJumpAppear makes
        // it play once.
        if (isJumpAppear && _timer >= w - 0.1f + s + _endAnimOffset) {
            PlayFx(Orvik::FX::FXType::SharkHeadStrike, enemy->Position(), engine::QuaternionIdentity);
            isJumpAppear = false;
        }
        if (_timer + s >= _openDelay)
            SetJaw(std::abs(std::sin(kPi * (_timer - _openDelay - s) / _openDuration)) * 100);
        if (_timer >= w - 0.1f + s) {
            SetJaw(0);
            // The hero gets damage and input back before the boss becomes a target in the
            // character layer. A limp body is not put into the layer.
            ReleaseHero();
            if (!(enemy->Ragdoll() && enemy->Ragdoll()->ActiveRagdoll())) enemy->AddToCharacterLayer();
            transform()->SetLocalScale({1, 1, 1});
            SetStateAction(State::Move);
        }
    }
    _timer += enemy->DeltaTime();
}

// Runs at the hero until he is within _jumpDistance. A frozen boss leaves before anything else, so
// it neither walks nor starts a leap.
void BossSharkHeadAI::StepMove() {
    class Enemy* enemy = Enemy();
    if (enemy->FreezeMove) return;
    Character* hero = character();
    if (!hero) return;
    if (enemy->DistanceTo(hero) <= _jumpDistance) {
        // The circle is put down and isJumped is set before the switch, because StepWait reads
        // both from its first call.
        AimWarning();
        isJumped = AttackState::isPreJumped;
        SetStateAction(State::Wait);
        return;
    }
    if (isStartedStateAction())
        if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("Run", 0.2f);
    WalkAlongDirection();
    _timer += enemy->DeltaTime();
}

// Handles the crouch before the leap, the recovery and aiming after it, and the idle after the
// bites. All three share _timer, which starts at 0 on entry.
void BossSharkHeadAI::StepWait() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    Character* hero = character();
    switch (isJumped) {
        case AttackState::isPreJumped:
            if (_timer >= _timeBeforeJump) {
                enemy->RemoveFromCharacterLayer();
                SetStateAction(State::SuperAttack);
            } else {
                // The crouch is posed by its share of the time, so it ends exactly as the leap
                // begins. This branch needs _timer below _timeBeforeJump, so the divisor is above
                // 0.
                if (animator) animator->Play("JumpSit", 0, _timer / _timeBeforeJump);
                if (engine::GameObject* circle = currentWarning.get(); circle && hero) {
                    engine::Transform* t = circle->transform();
                    // The circle closes a fifth of the remaining gap per call. A gap of 5 moves it
                    // by 1, then the remaining 4 by 0.8, so it trails the hero and can be outrun.
                    t->Translate({(hero->Position().x - t->position().x) / 5, 0, 0}, engine::Space::Self);
                }
            }
            break;
        case AttackState::isJumped: {
            // The part of the jump clip left after the flight, at the leap's speed. A 2.5 s clip
            // with 1.48 s of flight at speed 1 leaves 1.02 s of recovery before the aim begins.
            const float t = (ClipLength(kJumpAttackClip) - _timeFlyJumpAnim) / _flyJumpSpeed;
            if (_timer < t) {
                isAimLine = false;
            } else {
                // isAimLine makes the line and the turn start once; without it each call would
                // replace the line and restart the rotation.
                if (!isAimLine) {
                    AimLine();
                    isAimLine = true;
                    rotationTween.Kill();
                    rotationTween = engine::TransformTweens::RotateQuaternion(
                        transform(), engine::LookRotation(enemy->Direction()), _rotationSpeed);
                }
                if (_timer >= t + _timeBeforeAttack) {
                    SetStateAction(State::Attack);
                    // Leaving here skips the timer step at the end, so the bites in StepAttack
                    // count from 0.
                    return;
                }
                // A quarter of a sine wave opens the jaws over _timeBeforeAttack: weight 0 at the
                // start, about 71 halfway and 100 at the end.
                SetJaw(std::abs(std::sin(kPi / 2 * (_timer - t) / _timeBeforeAttack)) * 100);
            }
            break;
        }
        case AttackState::isTeeth:
            if (_timer >= _teethAfterTimeIdle) SetStateAction(State::Move);
            break;
    }
    UpdatePosition(20);
    _timer += enemy->DeltaTime();
}

// The first call launches the tween that carries the boss; later calls only pose the clip and
// count time. isJumped tells the two apart and is set last.
void BossSharkHeadAI::StepSuperAttack() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    if (isStartedStateAction() && animator) animator->CrossFade("JumpAttack", 0.2f);
    const float length = ClipLength(kJumpAttackClip) / _flyJumpSpeed;
    // The clip is posed by hand from _timer. A clip length of 0 would divide by zero, so the pose
    // jumps to the end instead.
    if (animator) animator->Play("JumpAttack", 0, length > 0 ? _timer / length : 1);
    if (isJumped == AttackState::isJumped) {
        _timer += enemy->DeltaTime();
        return;
    }
    // Without a circle the leap aims at the boss's own position and so hardly moves it.
    float circleX = transform()->position().x;
    if (engine::GameObject* circle = currentWarning.get()) {
        engine::Transform* t = circle->transform();
        // One last correction by half the gap, after which the circle stays put and the hero can
        // step out of it.
        if (Character* hero = character())
            t->Translate({(hero->Position().x - t->position().x) / 2, 0, 0}, engine::Space::Self);
        circleX = t->position().x;
    }
    // Short of the centre on the boss's side.
    const float to = circleX > enemy->Position().x ? circleX - 0.06f : circleX + 0.06f;
    // The tween's callbacks hold a ref, since the boss may be destroyed while the tween still
    // runs.
    engine::Ref<BossSharkHeadAI> self(this);
    jumpTween.Kill();
    jumpTween = engine::TransformTweens::MoveX(transform(), to, _timeFlyJumpAnim / _flyJumpSpeed)
                    .SetEase(engine::Ease::Linear)
                    .OnUpdate([self] {
                        BossSharkHeadAI* ai = self.get();
                        class Enemy* e = ai ? ai->Enemy() : nullptr;
                        if (!e) return;
                        // The flight follows the boss's own time scale, so slowing the boss slows
                        // the leap as well. A body gone limp ends the flight.
                        ai->jumpTween.SetTimeScale(e->SuperTimeScale());
                        if (e->Ragdoll() && e->Ragdoll()->ActiveRagdoll()) ai->jumpTween.Kill();
                    })
                    .OnComplete([self] {
                        if (BossSharkHeadAI* ai = self.get()) ai->Land();
                    });
    isJumped = AttackState::isJumped;
}

// Called when the flight tween completes. The switch to Wait with isJumped already set leads
// StepWait into its recovery and aiming branch.
void BossSharkHeadAI::Land() {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    if (!(enemy->Ragdoll() && enemy->Ragdoll()->ActiveRagdoll())) {
        enemy->AddToCharacterLayer();
        engine::Transform* t = transform();
        PlayFx(Orvik::FX::FXType::SharkHeadJumpHit, t->position(), t->rotation());
        // Uses the same radius that AimWarning gave the circle, so the circle shows where the hit
        // lands. Damage of 20 at the default 0.5 costs the hero 10.
        if (Character* hero = character(); hero && enemy->DistanceTo(hero) < _jumpDamageRadius)
            hero->AddDamage(enemy->Damage().Value() * _jumpDamageMultiplyer, enemy, AttackType::NORMAL, true,
                            true);
        if (engine::Animator* animator = enemy->Animator()) animator->Play("JumpAttack");
        DestroyWarning();
    }
    SetStateAction(State::Wait);
}

// Runs from where the attack began and bites on a fixed beat until _distanceAttack is covered in
// either direction. From x 10 with a distance of 6 it ends at 16 or at 4.
void BossSharkHeadAI::StepAttack() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    const float x = enemy->Position().x;
    if (isStartedStateAction()) {
        _startAttackPosition = x;
        if (_headTransform) _headTransform->gameObject()->SetActive(true);
        if (animator) animator->CrossFade("Run", 0.2f);
    }
    if (x >= _startAttackPosition + _distanceAttack || x <= _startAttackPosition - _distanceAttack) {
        if (animator) animator->CrossFade("Idle", 0.2f);
        isJumped = AttackState::isTeeth;
        // Any bite number from 0 up is above -1, so the next attack bites on its first unfrozen
        // call.
        _attackTeeth = -1;
        SetStateAction(State::Wait);
        if (_headTransform) _headTransform->gameObject()->SetActive(false);
        SetJaw(0);
        DestroyAim();
        return;
    }
    // A freeze stops the walk and the bites but not _timer. The beats that pass meanwhile come out
    // as one bite afterwards.
    if (!enemy->FreezeMove) {
        // Numbers the bites. With offset 0.3 and frequency 4, time 0 gives floor(1.2) = 1, an
        // immediate bite; number 2 comes at 0.2 s and number 3 at 0.45 s. A frame that skips
        // numbers still bites once.
        const int k = static_cast<int>(std::floor((_timer + _teethDamageOffset) * _teethFrequencyMesh));
        if (_attackTeeth < k) {
            if (_headTransform)
                Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::SharkHeadTeeth,
                                                    _headTransform->transform());
            _attackTeeth = k;
            if (Character* hero = character(); hero && enemy->DistanceTo(hero) <= _teethAttackLength)
                hero->AddDamageNoChance(enemy->Damage().Value() * _teethDamageMultiplyer, enemy,
                                        AttackType::NORMAL, true);
        }
        // The jaws open and shut once per bite interval: at frequency 4 they are widest at 0.125 s
        // and shut again at 0.25 s.
        const float a = std::abs(std::sin(kPi * _timer * _teethFrequencyMesh));
        SetJaw(a * 100);
        if (engine::SkinnedMeshRenderer* head = _headTransform.get()) head->SetBlendShapeWeight(0, a * 100);
        // The alpha is a byte, as the jaw material stores it.
        SetHeadAlpha(static_cast<float>(static_cast<std::uint8_t>((1 - a) * 128)) / 255.0f);
        WalkAlongDirection();
        UpdatePosition(20);
    }
    _timer += enemy->DeltaTime();
}

void BossSharkHeadAI::DestroyAim() {
    if (BossSharkLineAim* aim = currentAim.get()) engine::Destroy(aim->gameObject());
    currentAim = nullptr;
}

void BossSharkHeadAI::DestroyWarning() {
    if (engine::GameObject* circle = currentWarning.get()) engine::Destroy(circle);
    currentWarning = nullptr;
}

// Length and direction are written to the template before the copy is made, because the line's
// Start reads both to decide how far and which way to slide.
void BossSharkHeadAI::AimLine() {
    BossSharkLineAim* line = _teethAttackAim.get();
    if (!line) return;
    line->SetLenght(_distanceAttack);
    line->direction = Enemy()->Direction().x == 1;
    DestroyAim();
    engine::Transform* t = transform();
    currentAim = engine::Instantiate(line, t->position(), t->rotation());
}

void BossSharkHeadAI::AimWarning() {
    engine::GameObject* warning = _warningAim.get();
    Character* hero = character();
    if (!warning || !hero) return;
    // The growth tween is set on the template before the copy is made, so the circle grows to the
    // radius Land checks.
    if (engine::Transform* child = warning->transform()->Find(kWarningChild))
        if (auto* grow = child->GetComponent<engine::TweenAnimation>()) grow->SetEndValue(_jumpDamageRadius);
    DestroyWarning();
    currentWarning = engine::Instantiate(warning, hero->Position(), engine::QuaternionIdentity);
}

// Forgetting the hero at the end makes further calls harmless: Stop and OnDestroy can come after a
// normal release without touching his flags again.
void BossSharkHeadAI::ReleaseHero() {
    if (Character* hero = heldHero.get()) {
        hero->SetIsGod(false);
        hero->SetUserInputIgnore(false);
    }
    heldHero = nullptr;
}

void BossSharkHeadAI::Stop() {
    // Out of the water early: the hero must not stay immune and deaf for the rest of the level.
    ReleaseHero();
    // Both tweens must end here, or they would go on moving and turning a body that has gone limp.
    jumpTween.Kill();
    rotationTween.Kill();
    // Update does nothing in this state, so the boss stays idle until the ragdoll ends.
    SetStateAction(State::WaitLanding);
    SetJaw(0);
    if (engine::SkinnedMeshRenderer* head = _headTransform.get()) {
        head->SetBlendShapeWeight(0, 0);
        SetHeadAlpha(0);
        head->gameObject()->SetActive(false);
    }
    _attackTeeth = -1;
    isJumped = AttackState::isTeeth;
    DestroyAim();
    DestroyWarning();
}

void BossSharkHeadAI::OnDeath() {
    Stop();
}

void BossSharkHeadAI::OnActiveRagdoll() {
    Stop();
}

void BossSharkHeadAI::OnFly() {
    Stop();
}

void BossSharkHeadAI::OnDeactiveRagdoll() {
    class Enemy* enemy = Enemy();
    // Knocked out of the entrance before it showed: it stands up seen and unmirrored.
    if (engine::Animator* animator = enemy->Animator()) {
        animator->SetEnabled(true);
        animator->CrossFade("Idle", 0.2f);
    }
    if (::Ragdoll* ragdoll = enemy->Ragdoll())
        if (engine::SkinnedMeshRenderer* body = ragdoll->bodyMeshRenderer.get()) body->SetEnabled(true);
    transform()->SetLocalScale({1, 1, 1});
    SetStateAction(State::Move);
}

// A boss removed during its entrance must still give the hero back, and its telegraphs are
// separate objects that would stay behind.
void BossSharkHeadAI::OnDestroy() {
    ReleaseHero();
    DestroyAim();
    DestroyWarning();
}

}  // namespace Orvik::RuntimeFlow
