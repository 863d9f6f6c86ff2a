/*
 * Runs an enemy that switches between an attack from the air and a charge on the ground. Update
 * calls one method per state: Leap, Hover, Land, StepBack, WindUp, GroundCharge, Pause, then Leap
 * again. Charge and Attack each serve both attacks, and _styleAttack tells them apart, 0 for the
 * air and 1 for the ground. _timer measures the current phase and must be reset by whoever changes
 * the state, while the separate timer measures the delay before the follow. The character layer,
 * the toss-forbidden zone and the stun immunity change along with the phases.
 */
#include "game/enemies/crusher_thug_ai.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/affector_stun.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/core/utility/action_timeline_event.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr const char* kStun = "AffectorStun";
constexpr const char* kWave = "AbilityFinisherWaveWave";

// Negative times are raised to 0, which Land relies on when the body shows early.
void PlayState(engine::Animator* animator, const char* state, float t) {
    if (animator) animator->Play(state, 0, std::max(0.0f, t));
}

// The skinned parts through the body's own switch, and the plain meshes of a body built of
// primitives, which that switch leaves alone.
void SetBodyVisible(Ragdoll* ragdoll, bool visible) {
    if (!ragdoll) return;
    ragdoll->SetVisualActive(visible);
    for (engine::MeshRenderer* renderer : ragdoll->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(visible);
}

}  // namespace

void CrusherThugAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_followDuration", _followDuration);
    f("_followSpeed", _followSpeed);
    f("_accelerationTime", _accelerationTime);
    f("_timeToStartFollow", _timeToStartFollow);
    f("_timeToStopFollow", _timeToStopFollow);
    f("_landingWarningTime", _landingWarningTime);
    f("_landingIndicator", _landingIndicator);
    f("_landingWarning", _landingWarning);
    f("_landingDuration", _landingDuration);
    f("_normalizedDamageTime", _normalizedDamageTime);
    f("_damageRadius", _damageRadius);
    f("_fxOffset", _fxOffset);
    f("_chargeDuration", _chargeDuration);
    f("_attackSpeed", _attackSpeed);
    f("_groundRadiusDamage", _groundRadiusDamage);
    f("_lenghtAttack", _lenghtAttack);
    f("_idleWait", _idleWait);
    f("_groundAim", _groundAim);
    f("_moveAwaySpeed", _moveAwaySpeed);
    f("_moveAwayDuration", _moveAwayDuration);
    f("_idleTime", _idleTime);
    f("_jumpDuration", _jumpDuration);
    f("_normalizedTimeDisable", _normalizedTimeDisable);
    f("jumpFX", jumpFX);
    f.Method("OnEnd", &CrusherThugAI::OnEnd);
}

// Names the first missing telegraph, or returns an empty string when all three are set.
std::string CrusherThugAI::TemplateFault() const {
    if (!_landingIndicator) return "gives its CrusherThugAI no landing circle (_landingIndicator)";
    if (!_landingWarning) return "gives its CrusherThugAI no landing warning (_landingWarning)";
    if (!_groundAim) return "gives its CrusherThugAI no ground telegraph (_groundAim)";
    return {};
}

void CrusherThugAI::Awake() {
    ShowJumpFX(false);
}

// Checks whether the effect is already active, because Leap asks for it on call after call and
// must not restart it.
void CrusherThugAI::ShowJumpFX(bool show) {
    engine::ParticleSystem* fx = jumpFX.get();
    if (!fx) return;
    if (!show) {
        if (fx->gameObject()->activeSelf()) fx->gameObject()->SetActive(false);
        return;
    }
    if (!fx->gameObject()->activeSelf()) {
        fx->gameObject()->SetActive(true);
        fx->Play(true);
    }
}

// Looks before it adds or removes, so calling it every frame keeps at most one entry it added per
// type and removing an absent type does nothing.
void CrusherThugAI::SetImmune(const char* type, bool immune) {
    auto it = std::find(invulnerabilityTypes.begin(), invulnerabilityTypes.end(), type);
    if (immune && it == invulnerabilityTypes.end()) invulnerabilityTypes.emplace_back(type);
    if (!immune && it != invulnerabilityTypes.end()) invulnerabilityTypes.erase(it);
}

void CrusherThugAI::OnSetup() {
    AI::OnSetup();
    Enemy()->RemoveFromCharacterLayer();
}

// Charge together with style 0 means Leap, so the cycle restarts with the attack from the air.
void CrusherThugAI::ResetState() {
    _timer = 0;
    _state = State::Charge;
    _styleAttack = 0;
    Aim(false);
}

// Takes back what the phases may have left on: the forbidden zone, the jump effect, both
// immunities and the telegraphs.
void CrusherThugAI::OnDeath() {
    RemoveTossForbidden();
    ShowJumpFX(false);
    SetImmune(kStun, false);
    SetImmune(kWave, false);
    if (engine::GameObject* indicator = _landingIndicator.get()) indicator->SetActive(false);
    Aim(false);
}

// Refuses a stun while leaping, hovering, landing or winding up. It is accepted in the step back,
// the ground charge and the pause; other affectors are never refused here.
bool CrusherThugAI::IgnoreAffector(Affector* affector) {
    if (!dynamic_cast<AffectorStun*>(affector)) return false;
    return _state == State::Charge || _state == State::FindTarget ||
           (_state == State::Attack && _styleAttack == 0);
}

void CrusherThugAI::OnAddAffector(Affector* affector) {
    if (dynamic_cast<AffectorStun*>(affector)) Aim(false);
}

// Both landing flags are cleared so that a landing cut short does not count as begun or as having
// hit already.
void CrusherThugAI::OnActiveRagdoll() {
    _isAttackStarted = false;
    _isAttackDone = false;
    ShowJumpFX(false);
    Aim(false);
    RemoveTossForbidden();
}

void CrusherThugAI::Aim(bool isAim) {
    ThugAim* aim = _groundAim.get();
    if (!aim) return;
    // A frozen attack blocks only the start of the telegraph; ending it must still work, or it
    // would stay on the ground.
    if (isAim) {
        class Enemy* enemy = Enemy();
        if (enemy && enemy->FreezeAttack) return;
        aim->BeginAim(transform());
    } else {
        aim->EndAim(transform());
    }
}

void CrusherThugAI::OnEndGroundAttack(const ActionTimelineEvent& /*event*/) {
    if (engine::Animator* animator = Enemy()->Animator()) animator->CrossFade("State", 0.4f, 0, 0);
}

void CrusherThugAI::Update() {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    if (enemy->IsDead()) {
        if (engine::GameObject* indicator = _landingIndicator.get()) indicator->SetActive(false);
        return;
    }
    switch (_state) {
        case State::FindTarget:
            Hover();
            break;
        case State::Attack:
            // Both belong to the follow and are cleared on each Attack call, so the next Hover
            // starts with its full delay and from zero speed.
            _velocityMP = 0;
            timer = 0;
            ShowJumpFX(false);
            if (_styleAttack == 0)
                Land();
            else
                GroundCharge();
            break;
        case State::Move:
            StepBack();
            break;
        case State::Charge:
            if (_styleAttack == 0)
                Leap();
            else
                WindUp();
            break;
        case State::Wait:
            Pause();
            break;
        default:
            break;
    }
}

// Follows the hero unseen, then hands over to Land. It ends when the crusher has stood still
// longer than _timeToStopFollow or the randomised follow time is over.
void CrusherThugAI::Hover() {
    class Enemy* enemy = Enemy();
    Character* hero = LevelHero();
    engine::Transform* self = transform();
    SetImmune(kStun, true);
    if (engine::GameObject* indicator = _landingIndicator.get()) {
        const engine::Vector3 scale = indicator->transform()->localScale();
        // The scale is a diameter, so a damage radius of 1.5 gives a circle 3 wide.
        indicator->transform()->SetLocalScale({2 * _damageRadius, 2 * _damageRadius, scale.z});
    }
    // Runs once per hover: the flag is cleared again on the way out. The crusher jumps to the
    // hero, disappears from view and leaves the character layer.
    if (!_isInitialPositionApplied) {
        const float x = self->position().x;
        SetTossForbidden(x - _damageRadius, x + _damageRadius);
        _isInitialPositionApplied = true;
        if (hero) self->SetPosition(hero->Position());
        if (engine::GameObject* indicator = _landingIndicator.get()) indicator->SetActive(true);
        if (engine::GameObject* warning = _landingWarning.get()) warning->SetActive(false);
        enemy->RemoveFromCharacterLayer();
        SetBodyVisible(enemy->Ragdoll(), false);
        // Each hover draws its own times. A _followDuration of 3 becomes something between 2.6 and
        // 3.4.
        _randomFollowDuration = _followDuration + engine::Random::Range(-0.4f, 0.4f);
        _randomWarningTime = _landingWarningTime + engine::Random::Range(-0.2f, 0.2f);
    }
    const float dt = enemy->DeltaTime();
    _timer += dt;

    const float x = self->position().x;
    const float gap = hero ? hero->Position().x - x : 0;
    // Capped by the gap so that the crusher cannot overshoot. At speed 4 and a 0.02 s frame it
    // could move 0.08, but a gap of 0.05 limits it to 0.05.
    const float step = std::min(std::abs(gap), _followSpeed * dt);
    // Steps of 0.01 or less count as standing still and feed the time that ends the follow.
    if (step > 0.01f) {
        Runtime* runtime = Runtime::Instance();
        // The follow's delay and its speed-up run on the game's clock, not the crusher's own.
        const float gameDt = runtime ? runtime->DeltaTime() : 0;
        if (timer < _timeToStartFollow) {
            timer += gameDt;
        } else {
            // The speed factor climbs from 0 to 1 over _accelerationTime: with 0.5 s and a 0.02 s
            // frame it gains 0.04. A time of 0 means full speed at once and avoids the division.
            _velocityMP =
                _accelerationTime == 0 ? 1 : engine::MoveTowards(_velocityMP, 1, gameDt / _accelerationTime);
            const float moved = step * _velocityMP * (gap > 0 ? 1.0f : -1.0f);
            self->Translate(engine::Vector3(moved, 0, 0), engine::Space::World);
            SetTossForbidden(x + moved - _damageRadius, x + moved + _damageRadius);
        }
        _timeWithoutMoving = 0;
    } else {
        _timeWithoutMoving += dt;
    }

    // Clearing these here lets the next hover run its setup again and lets Land count from 0. The
    // style is still 0 from the leap, so Attack means Land.
    if (_timeWithoutMoving > _timeToStopFollow || _timer >= _randomFollowDuration) {
        _timeWithoutMoving = 0;
        _isInitialPositionApplied = false;
        _timer = 0;
        _state = State::Attack;
        if (engine::GameObject* warning = _landingWarning.get()) warning->SetActive(true);
        RemoveTossForbidden();
    } else {
        const float now = self->position().x;
        SetTossForbidden(now - _damageRadius, now + _damageRadius);
    }
}

void CrusherThugAI::FaceHero() {
    class Enemy* enemy = Enemy();
    engine::Vector3 facing = enemy->DirectionTo(LevelHero());
    // With no difference in x there is no side to look at, so it faces -x instead of passing a
    // zero x on to the rotation.
    if (facing.x == 0) facing = engine::Vector3(-1, 0, 0);
    enemy->SetDirection(facing);
    transform()->SetRotation(engine::LookRotation(facing));
}

// Waits out the warning unseen, then shows the body, plays the landing and strikes once on the
// way. Ends in Move, the step back.
void CrusherThugAI::Land() {
    class Enemy* enemy = Enemy();
    SetImmune(kStun, true);
    _timer += enemy->DeltaTime();
    if (_timer >= _randomWarningTime && !_isAttackStarted) {
        _isAttackStarted = true;
        SetBodyVisible(enemy->Ragdoll(), true);
    }
    if (!_isAttackStarted) return;
    // Progress counts from _landingWarningTime, while the body shows at the randomised time. With
    // 1 and 0.8 it first gives a negative value, posed as 0; with 1.2 and a duration of 1 it
    // starts at 0.2.
    const float t = (_timer - _landingWarningTime) / _landingDuration;
    PlayState(enemy->Animator(), "Landing", t);
    FaceHero();
    // Tested before the end of the landing, so a long frame that passes both marks still strikes.
    // The flag keeps it to one hit.
    if (t >= _normalizedDamageTime && !_isAttackDone) {
        _isAttackDone = true;
        LandingHit();
    }
    // Queue positions apply only after LandingHit has put the crusher into the character layer.
    if (_isAttackDone) {
        _target = FindTarget();
        UpdatePosition(20);
    }
    if (t >= 1) {
        _timer = 0;
        _isAttackStarted = false;
        _isAttackDone = false;
        _state = State::Move;
    }
}

// Strikes the hero if he is within _damageRadius in x, then joins his queue on a chosen side and
// clears the air telegraphs.
void CrusherThugAI::LandingHit() {
    class Enemy* enemy = Enemy();
    Character* hero = LevelHero();
    engine::Transform* self = transform();
    const float x = self->position().x;
    engine::Vector3 facing = enemy->Direction();
    if (hero) {
        const float gap = std::abs(hero->Position().x - x);
        if (gap <= _damageRadius)
            hero->AddDamage(enemy->Damage().Value(), enemy, AttackType::NORMAL, false, false);
        if (gap < 0.1f) {
            // Right on the hero: the side with fewer crushers queued takes this one.
            int right = 0, left = 0;
            for (const auto& layer : hero->Layers()) {
                if (!layer) continue;
                for (const auto& member : layer->enemies) {
                    class AI* ai = member ? member->AI() : nullptr;
                    // Compares the exact type, so other enemies and classes derived from this one
                    // are not counted. Empty layers and members are skipped.
                    if (!ai || typeid(*ai) != typeid(CrusherThugAI)) continue;
                    (layer->direction >= 1 ? right : left) += 1;
                }
            }
            // A tie goes to -x: counts of 2 and 1 give +x, counts of 1 and 1 give -x.
            facing = right > left ? engine::Vector3(1, 0, 0) : engine::Vector3(-1, 0, 0);
        } else {
            facing = enemy->DirectionTo(hero);
        }
    }
    enemy->AddToCharacterLayer(facing, false);
    if (engine::GameObject* indicator = _landingIndicator.get()) indicator->SetActive(false);
    if (engine::GameObject* warning = _landingWarning.get()) warning->SetActive(false);
    RemoveTossForbidden();
    engine::AudioManager::PlaySound("big_man_landing", 1);
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::ThugAttack, self->position(),
                                        engine::QuaternionIdentity);
    LookAlongDirection();
    // Comes after LookAlongDirection so that the warning ends up unrotated whatever that turn did
    // to it.
    if (engine::GameObject* warning = _landingWarning.get())
        warning->transform()->SetRotation(engine::QuaternionIdentity);
}

// Moves away from the hero while still facing him, then sets up the ground charge. A speed of 2
// over 0.5 s backs off by 1.
void CrusherThugAI::StepBack() {
    class Enemy* enemy = Enemy();
    SetImmune(kStun, false);
    SetImmune(kWave, false);
    const float dt = enemy->DeltaTime();
    _timer += dt;
    _target = FindTarget();
    UpdatePosition(20);
    const float t = _timer / _moveAwayDuration;
    PlayState(enemy->Animator(), "Step", t);
    transform()->Translate(enemy->Direction() * -(_moveAwaySpeed * dt), engine::Space::World);
    if (t >= 1) {
        _state = State::Charge;
        _timer = 0;
        // Style 1 turns the Charge state just set into WindUp rather than another Leap.
        _styleAttack = 1;
        const float x = transform()->position().x;
        // The zone covers the full charge length on both sides of the starting point.
        SetTossForbidden(x - _lenghtAttack, x + _lenghtAttack);
        Aim(true);
        _isAttackDone = false;
        if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("State", 0.4f, 0, 0);
    }
}

// From _normalizedTimeDisable on, the crusher is out of the layer and immune to stun, though the
// clip still runs. With 0.6 and a 1 s jump that is from 0.6 s.
void CrusherThugAI::Leap() {
    class Enemy* enemy = Enemy();
    _timer += enemy->DeltaTime();
    const float t = _timer / _jumpDuration;
    PlayState(enemy->Animator(), "Jump", t);
    if (t >= _normalizedTimeDisable) {
        SetImmune(kStun, true);
        enemy->RemoveFromCharacterLayer();
        ShowJumpFX(true);
    }
    if (t >= 1) {
        _state = State::FindTarget;
        _timer = 0;
    }
}

// Poses the charge by its share of _chargeDuration. A duration of 0 never reaches the division and
// goes straight to the attack.
void CrusherThugAI::WindUp() {
    class Enemy* enemy = Enemy();
    if (_timer < _chargeDuration) {
        PlayState(enemy->Animator(), "Charge", engine::Clamp01(_timer / _chargeDuration));
        _timer += enemy->DeltaTime();
        return;
    }
    // GroundCharge measures its run from this point, so it has to be stored before the state
    // changes.
    _groundStartAttackPosition = transform()->position();
    if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("Attack", 0.2f);
    _state = State::Attack;
}

// Runs ahead until it meets the target or has covered _lenghtAttack. The target is the one
// StepBack found last; neither WindUp nor this method looks for a new one.
void CrusherThugAI::GroundCharge() {
    class Enemy* enemy = Enemy();
    SetImmune(kStun, false);
    SetImmune(kWave, true);
    ITarget* target = _target.get();
    // Without a target nothing is met: the charge runs its length.
    const float d = target ? enemy->DistanceTo(target) : std::numeric_limits<float>::infinity();
    engine::Transform* self = transform();
    const float s = engine::Distance(_groundStartAttackPosition, self->position());
    // Tested before moving, so the run can exceed its length by part of a step: with length 5 and
    // steps of 0.2, 4.9 still moves on and 5.1 stops.
    if (d <= _groundRadiusDamage || s >= _lenghtAttack) {
        if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("AttackStop", 0.2f);
        _randomIdleTime = _idleTime + engine::Random::Range(-0.5f, 0.5f);
        // Only a charge that met the hero hurts him: one stopped by a queue mate hits nobody.
        Character* hero = LevelHero();
        if (d <= _groundRadiusDamage && hero && target == static_cast<ITarget*>(hero)) {
            // The offset's x runs along the body's own z axis and its y along the body's y, both
            // turned with the body; its z is added unturned in world space.
            const engine::Vector3 at = self->position() +
                                       self->rotation() * engine::Vector3(0, _fxOffset.y, _fxOffset.x) +
                                       engine::Vector3(0, 0, _fxOffset.z);
            Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::PunchCrusher, at,
                                                engine::QuaternionIdentity);
            hero->AddDamage(enemy->Damage().Value(), enemy, AttackType::NORMAL, false, false);
        }
        _state = State::Wait;
        _timer = 0;
        Aim(false);
        return;
    }
    // At speed 6, a 0.02 s frame and an attack speed of 1.5 the step is 0.18.
    self->Translate(enemy->Direction() * (_attackSpeed * enemy->DeltaTime() * enemy->SpeedAttack().Value()),
                    engine::Space::World);
}

// Rests in the queue, open to stuns and waves again, and keeps its place there until the wait is
// over.
void CrusherThugAI::Pause() {
    class Enemy* enemy = Enemy();
    SetImmune(kStun, false);
    SetImmune(kWave, false);
    _timer += enemy->DeltaTime();
    _target = FindTarget();
    UpdatePosition(20);
    const float wait = _styleAttack == 1 ? _idleWait : _randomIdleTime;
    if (_timer >= wait) {
        _state = State::Charge;
        _timer = 0;
        // Back to style 0, so the next Charge is a Leap and the two attacks alternate.
        if (_styleAttack == 1) _styleAttack = 0;
        _isAttackDone = false;
    }
}

}  // namespace Orvik::RuntimeFlow
