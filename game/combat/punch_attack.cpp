/*
 * Runs the hero's punch as a state machine that Process advances by one step per call. Prepare
 * clears what the last punch left, Do picks the targets and the first state (strike, dash,
 * back-dash or a punch at nobody), and Process moves the body, scrubs the animation and lands the
 * damage at most once per strike. Jumps to and from tall objects enter the same machine through
 * CheckVerticalGameplay; a tween then carries the hero, and its callbacks raise isFlying, which
 * FlyEnd turns into the end of the attack. Swing effects are either made per punch or kept out
 * constantly, and the two kinds are put away by different methods.
 */
#include "game/combat/punch_attack.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent_armor_penetration.h"
#include "game/combat/blow_counts.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/spot_jump_settings.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/red_area_controller.h"
#include "game/enemies/tall_object.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/street_environment.h"
#include "game/flow/tall_object_chunk.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/ui/hud/button_super_punch.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::Data::LaboratoryItemData;
using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

engine::Vector3 Dir3(engine::Vector2Int direction) {
    return {static_cast<float>(direction.x), static_cast<float>(direction.y), 0};
}

// The run's frame time, for the back-dash: the hero's own time scale does not slow it.
float RunDeltaTime() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime());
}

FXItem* PlayOn(FXType type, engine::Transform* parent) {
    return FXPool::Instance()->Play(type, engine::Vector3{0, 0, 0}, engine::QuaternionIdentity, parent);
}

// A saved weapon level past the item's levels reads the last level; said once per run.
bool& WeaponLevelReported() {
    static bool reported = false;
    static engine::StaticReset reset{[] { reported = false; }};
    return reported;
}

// The punch damage factor of the hero's weapon at its saved hero-base level.
float WeaponFactor(Character& hero) {
    // Outside the weapon state, or without a table or progression, the factor is 1 and the damage
    // stays as it was.
    if (hero.PunchState() != CharacterStatePunches::Weapon) return 1;
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    Orvik::Data::TableLaboratory* laboratory = db ? db->laboratory() : nullptr;
    if (!laboratory) return 1;
    // A negative saved level reads the first progression entry.
    int level = std::max(0, Inventory::Instance()
                                ->laboratoryStatus.Value()
                                .GetItem(LaboratoryItemData::ItemID::WEAPONS)
                                ._level());
    const auto& progression = laboratory->GetItem(LaboratoryItemData::ItemID::WEAPONS).progression;
    if (progression.empty()) return 1;
    if (level >= static_cast<int>(progression.size())) {
        if (!WeaponLevelReported()) {
            engine::Log::Error(engine::Format(
                "PunchAttack: WEAPONS level {0} has no progression entry; the last of {1} is used", level,
                progression.size()));
            WeaponLevelReported() = true;
        }
        level = static_cast<int>(progression.size()) - 1;
    }
    // The fraction of the percentage is dropped before dividing: 137.9 becomes 137 and gives a
    // factor of 1.37.
    return std::trunc(progression[level].multiplication) / 100;
}

}  // namespace

// These are defaults that Reflect can replace. The two strike curves run from 0 to 1, while the
// others have 1 at both keys.
PunchAttack::PunchAttack() {
    _animationCurve = engine::AnimationCurve{{0, 1}, {1, 1}};
    _moveAttackCurve = engine::AnimationCurve{{0, 0}, {1, 1}};
    _forceAttackCurve = engine::AnimationCurve{{0, 0}, {1, 1}};
    _dashCurve = engine::AnimationCurve{{0, 1}, {1, 1}};
    _dashAnimationCurve = engine::AnimationCurve{{0, 1}, {1, 1}};
    _moveCurve = engine::AnimationCurve{{0, 1}, {1, 1}};
    _backoffCurve = engine::AnimationCurve{{0, 1}, {1, 1}};
}

void PunchAttack::Reflect(engine::Fields& f) {
    Attack::Reflect(f);
    f("_commboTimer", _commboTimer);
    f("_animationState", _animationState);
    f("_animationBackwardState", _animationBackwardState);
    f("_crossFadeAnimationState", _crossFadeAnimationState);
    f("_animationCurve", _animationCurve);
    f("_duration", _duration);
    f("_moveAttackCurve", _moveAttackCurve);
    f("_forceAttackCurve", _forceAttackCurve);
    f("_damageOffset", _damageOffset);
    f("_dashCrossFadeAnimation", _dashCrossFadeAnimation);
    f("_dashDistance", _dashDistance);
    f("_dashSpeed", _dashSpeed);
    f("_dashCurve", _dashCurve);
    f("_dashAnimationMoveOrAttack", _dashAnimationMoveOrAttack);
    f("_dashDuration", _dashDuration);
    f("_dashAnimationCurve", _dashAnimationCurve);
    f("_dashDamageOffset", _dashDamageOffset);
    f("dashType", dashType);
    f("dashFxThreshold", dashFxThreshold);
    f("_moveDistance", _moveDistance);
    f("_moveDuration", _moveDuration);
    f("_moveCurve", _moveCurve);
    f("_backoffDistance", _backoffDistance);
    f("_backoffSpeed", _backoffSpeed);
    f("_backoffCurve", _backoffCurve);
    f("backDashType", backDashType);
    f("_force", _force);
    f("_durationForce", _durationForce);
    f("fXPunchAttackTemplate", fXPunchAttackTemplate);
    f("fXPunchAttackBonusTemplate", fXPunchAttackBonusTemplate);
    f("fXPunchAttack", fXPunchAttack);
    f("fXSwingAttack", fXSwingAttack);
    f("jumpPunchFXOffset_Y", jumpPunchFXOffset_Y);
    f("jumpPunchFXOffset_X", jumpPunchFXOffset_X);
    f("_targetForce", _targetForce);
    f("_directionForce", _directionForce);
    f("_verticalAngle", _verticalAngle);
    f("_horizontalAngle", _horizontalAngle);
    f("_minForce", _minForce);
    f("_maxForce", _maxForce);
    f("_targetTorque", _targetTorque);
    f("_torqueAxis", _torqueAxis);
    f("_torque", _torque);
    f("_forceMode", _forceMode);
    f("_shakeForcePunch", _shakeForcePunch);
    f("_shakeForceDeath", _shakeForceDeath);
    f("swingFX", swingFX);
    f("swingFxBoneType", swingFxBoneType);
    if (engine::ReadContext* ctx = f.reading())
        if (_backoffSpeed <= 0) ctx->Fail("_backoffSpeed must be above 0: the back-dash would never end");
}

// Looks the hero up through the current location on first need and keeps the reference. Without a
// runtime or a location the result is null, so callers test it.
Character* PunchAttack::character() {
    if (!_character)
        if (::Runtime* runtime = ::Runtime::Instance())
            if (Location* location = runtime->CurrentLocation()) _character = location->Character();
    return _character.get();
}

void PunchAttack::SetCharacter(Character* hero) {
    _character = hero;
}

float PunchAttack::Force() const {
    if (!_targets.empty())
        if (const Enemy* first = _targets.front().get()) return _force * first->ImpactInfluenceFactor();
    return _force;
}

// Null means that nothing is to be shown. PlayFX then does nothing, and TakeBone falls back to no
// bone.
const Orvik::FX::AttackFXContainer* PunchAttack::Punch() {
    Character* hero = character();
    return hero && fXPunchAttack ? fXPunchAttack->GetFX(*hero) : nullptr;
}

const Orvik::FX::AttackFXContainer* PunchAttack::Swing() {
    Character* hero = character();
    return hero && fXSwingAttack ? fXSwingAttack->GetFX(*hero) : nullptr;
}

// Prepare, Process and Discard must share this key: the speed of 0 set at the end of a dash is
// lifted only through the same key.
std::string PunchAttack::SpeedKey() const {
    return name();
}

// Resets what belongs to a single punch. The swing effect, its bone and the constant-swing flag
// are left alone, because a constant swing outlives the punch.
void PunchAttack::Prepare() {
    _time = 0;
    _chargeDistance = 0;
    _fromPosition = {0, 0, 0};
    _state = AttackState::Unidentified;
    _targets.clear();
    _targetsSet = false;
    _isDamaged = false;
    _targetPositions.clear();
    _bone = BoneType::None;
    _boneBody = nullptr;
    dashFx = nullptr;
    backDashFx = nullptr;
    ::Runtime* runtime = ::Runtime::Instance();
    const Orvik::Data::LevelScript* level = runtime ? runtime->LevelData() : nullptr;
    fXPunchAttack = level && level->type == Orvik::Data::LevelType::Bonus ? fXPunchAttackBonusTemplate
                                                                          : fXPunchAttackTemplate;
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    _character = location ? location->Character() : nullptr;
    // Lifts the animator freeze of a dash that was cut off before its end.
    if (Character* hero = _character.get()) hero->RemoveAnimatorSpeedKey(SpeedKey());
}

// Takes at most one enemy per layer, the first in its queue, so those queued behind it are not
// struck. The result runs from nearest to farthest, and the front entry is the one the dash and
// Force measure by.
std::vector<engine::Ref<Enemy>> PunchAttack::FindTargets(engine::Vector2Int direction,
                                                         Character& hero) const {
    struct Candidate {
        Enemy* enemy;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (const auto& layer : hero.Layers()) {
        if (!layer || layer->direction != direction.x || layer->enemies.empty()) continue;
        Enemy* first = layer->enemies.front().get();
        if (!first) continue;
        float distance = first->DistanceTo(&hero);
        if (distance < _dashDistance) candidates.push_back({first, distance});
    }
    // The stable sort keeps the order of the layers for enemies at equal distance.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<engine::Ref<Enemy>> targets;
    for (const Candidate& candidate : candidates) targets.emplace_back(candidate.enemy);
    return targets;
}

// Searches the location's whole enemy list, while FindTargets reads only the heads of the layers.
// It can therefore say yes where Do then finds no target, a case Do handles.
bool PunchAttack::IsPossible(engine::Vector2Int direction, Character& hero, Location& location) {
    for (const auto& ref : location.Enemies()) {
        Enemy* enemy = ref.get();
        if (enemy && !enemy->IsDead() && enemy->SignedDirection(direction.x, hero.transform()) &&
            enemy->DistanceTo(&hero) < _dashDistance)
            return true;
    }
    return false;
}

// Fixes the targets and the start position for the whole punch; DoDamage checks life and reach
// again when the blow lands. With targets the choice is between strike and dash, without them
// between back-dash and a punch at nobody.
void PunchAttack::Do(engine::Vector2Int direction, Character& hero, Location& /*location*/) {
    if (!_character) _character = &hero;
    _targets = FindTargets(direction, hero);
    _targetsSet = true;
    _isDamaged = false;
    _fromPosition = hero.Position();

    if (!_targets.empty()) {
        TakeBone(hero);
        hero.Look(direction);
        _targetPositions.clear();
        for (const auto& target : _targets) _targetPositions.push_back(target->Position());
        // The gap still to cover. An enemy 3.2 away with a fight distance of 1.2 leaves 2 and
        // starts a dash; one 0.9 away gives 0 and is struck on the spot. Sending a zero gap to the
        // strike also keeps the dash from dividing by it.
        _chargeDistance = std::max(_targets.front()->DistanceTo(&hero) - hero.FightDistance(), 0.0f);
        if (engine::Approximately(_chargeDistance, 0)) {
            _state = AttackState::Attack;
            ShowSwing(hero);
        } else {
            _beginDashPosition = hero.Position();
            _state = AttackState::AttackDash;
        }
        PlaySound(hero.soundPunch);
        _dashTime = 0;
        _time = 0;
        return;
    }

    const int facing = hero.DirectionLook().x;
    ITarget* kept = hero.Target();
    // A living target that may be attacked is kept. Otherwise the search goes by where the hero
    // looks, not by the tapped direction, so a tap backwards can still find the enemy in front,
    // and the target becomes null if there is none.
    if (!(kept && !kept->IsDead() && kept->IsAllowAttack())) {
        Enemy* found = nullptr;
        for (const auto& layer : hero.Layers()) {
            if (!layer || layer->direction != facing || layer->enemies.empty()) continue;
            Enemy* first = layer->enemies.front().get();
            if (first && first->DistanceTo(&hero) < _dashDistance &&
                first->SignedDirection(facing, hero.transform())) {
                found = first;
                break;
            }
        }
        hero.SetTarget(found);
    }

    const bool danger = RedAreaController::Instance()->IsInDanger(hero.Position().x);
    Enemy* enemy = dynamic_cast<Enemy*>(hero.Target());
    // A back-dash needs a living target that is not on the tapped side and a tap against the
    // hero's facing. Looking right at an enemy on the right, a tap to the left backs away from it;
    // standing in danger is enough without a target.
    const bool enemyBehind = enemy && !enemy->IsDead() &&
                             !enemy->SignedDirection(direction.x, hero.transform()) && direction.x != facing;
    if (danger || enemyBehind) {
        PlaySound(hero.soundBackdash);
        // Turns the hero against the direction of travel, so that the move runs backwards.
        if (!enemy || enemy->Direction().x == static_cast<float>(direction.x)) hero.Look({-direction.x, 0});
        _time = 0;
        _state = AttackState::BackOff;
        return;
    }

    TakeBone(hero);
    hero.Look(direction);
    // This state moves the hero by _moveDistance and deals no damage.
    _state = AttackState::Move;
    ShowSwing(hero);
    _time = 0;
    PlaySound(hero.soundPunch);
}

// The caller repeats this each frame until it returns something other than AttackProcess. At an
// end the state goes back to Unidentified, where further calls change nothing until Do or
// CheckVerticalGameplay sets a new state.
AttackResult PunchAttack::Process(engine::Vector2Int direction, Character& hero, Location& location) {
    // A constant swing stays attached between punches; its trails are turned on here and off again
    // in OnIdle.
    if (swingFX && hasConstantSwing) SwitchSwingTrails(true);
    engine::Transform* body = hero.transform();
    const engine::Vector3 dir3 = Dir3(direction);

    switch (_state) {
        case AttackState::AttackDash: {
            Enemy* first = _targets.empty() ? nullptr : _targets.front().get();
            // If the target is gone, the distance counts as the fight distance. The gap is then 0
            // and the dash goes straight on to its closing part.
            const float d = first ? first->DistanceTo(body) : hero.FightDistance();
            const float diff = d - hero.FightDistance();
            const float k = engine::Clamp01(diff / _chargeDistance);
            const float facing = static_cast<float>(hero.DirectionLook().x);
            bool sameSpan = true;
            if (::World* world = location.World()) {
                Orvik::Data::DB* db = Orvik::Data::DB::Instance();
                SpotJumpSettings* settings = db ? db->characterSpotJumpSettings() : nullptr;
                const float border = settings ? settings->characterDistAtBorder : 0;
                const float x = hero.Position().x;
                // Compares the street span under the hero with the one a border's width ahead. If
                // they differ, the dash stops here instead of carrying the hero across the edge of
                // a tall object.
                sameSpan = world->GetVerticalDomain(x + facing * border) == world->GetVerticalDomain(x);
            }
            if (diff > 0.5f && sameSpan) {
                // A long frame stops the step where the approach ends rather than inside the
                // enemy: the dash ends at the same place at any frame rate. A hair past the end, so
                // a step too small for the position's precision cannot keep it running.
                const float step = std::min(_dashSpeed * hero.DeltaTime(), diff - 0.5f + 1e-3f);
                // With a gap of 0.7, a speed of 20 and a frame of 0.05 the full step would be 1;
                // the cap makes it 0.201, which leaves 0.499, and the next call ends the approach.
                body->SetPosition(hero.Position() + engine::Vector3{facing, 0, 0} * step);
                // The approach plays the first share of the clip in step with the distance
                // covered. For a starting gap of 4, now 1, k is 0.25, and a share of 0.4 puts the
                // clip at 0.3.
                _dashTime = _dashAnimationMoveOrAttack * (1 - k);
                CrossFade(hero, _animationState, _dashCrossFadeAnimation, _dashTime);
                // The effect starts once per dash, and only while the gap is above the threshold,
                // so a short dash shows none.
                if (!dashFx && diff > dashFxThreshold) dashFx = PlayOn(dashType, body);
                return AttackResult::AttackProcess;
            }
            // In reach, or the span ends ahead: the rest of the dash is dropped.
            _dashTime = _dashAnimationMoveOrAttack;
            _endDashPosition = hero.Position();
            // Frozen while the rest of the punch is scrubbed by hand.
            hero.SetAnimatorSpeed(SpeedKey(), 0, 2);
            _time = 0;
            ShowSwing(hero);
            dashFx = nullptr;  // it ends by itself
            _state = AttackState::EndAttackDash;
            return AttackResult::AttackProcess;
        }
        case AttackState::EndAttackDash:
            if (_time < _dashDuration) {
                // The hero stands still here while the clip runs from the approach's share to its
                // end. With a share of 0.4 and a curve value of 0.5 the clip is at 0.4 + 0.6 * 0.5
                // = 0.7.
                const float t = _time / _dashDuration;
                CrossFade(hero, _animationState, _dashCrossFadeAnimation,
                          _dashTime + (1 - _dashAnimationMoveOrAttack) * _dashAnimationCurve.Evaluate(t));
                if (t > _dashDamageOffset && !_isDamaged) DoDamage(direction, hero, location);
                _time += hero.DeltaTime();
                return AttackResult::AttackProcess;
            }
            // Undoes the freeze set when the approach ended.
            hero.SetAnimatorSpeed(SpeedKey(), 1, 2);
            _endAttackPosition = hero.Position();
            SetBoneEmission(false);
            _state = AttackState::Unidentified;
            PutSwingAway();
            return AttackResult::AttackDone;
        case AttackState::Attack:
            if (_time < _duration) {
                _time = engine::Clamp(_time, 0.0f, _duration);
                const float t = _time / _duration;
                CrossFade(hero, _animationState, _crossFadeAnimationState, _animationCurve.Evaluate(t));
                // The position is computed from the start point, not added up frame by frame, so
                // the frame rate does not change how far the strike carries.
                body->SetPosition(_fromPosition + dir3 * (Force() * _moveAttackCurve.Evaluate(t)));
                if (t > _damageOffset && !_isDamaged) DoDamage(direction, hero, location);
                _time += hero.DeltaTime();
                return AttackResult::AttackProcess;
            }
            // A long frame can jump over the damage moment. With a duration of 0.3 and an offset
            // of 0.5, a step from 0.1 to 0.35 never meets the test above, and the blow lands here.
            if (!_isDamaged) DoDamage(direction, hero, location);
            body->SetPosition(_fromPosition + dir3 * (Force() * _moveAttackCurve.Evaluate(1)));
            _time = 0;
            _state = AttackState::Unidentified;
            SetBoneEmission(false);
            PutSwingAway();
            return AttackResult::AttackDone;
        case AttackState::AttackEnd:
            return AttackResult::AttackProcess;
        case AttackState::BackOff: {
            const float duration = BackdashDuration();
            if (_time >= duration) {
                _time = 0;
                _state = AttackState::Unidentified;
                backDashFx = nullptr;
                // A separate result lets the caller tell a retreat from a finished punch.
                return AttackResult::BackOff;
            }
            _time = engine::Clamp(_time, 0.0f, duration);
            const float n = _time / duration;
            CrossFade(hero, _animationBackwardState, 0.01f, n);
            // dir3 is the tapped direction, so the hero travels that way whichever side it faces.
            body->SetPosition(_fromPosition + dir3 * (_backoffDistance * _backoffCurve.Evaluate(n)));
            _time += RunDeltaTime();
            if (!backDashFx) backDashFx = PlayOn(backDashType, body);
            return AttackResult::AttackProcess;
        }
        case AttackState::Move:
            if (_time < _moveDuration) {
                _time = engine::Clamp(_time, 0.0f, _moveDuration);
                const float t = _time / _moveDuration;
                CrossFade(hero, _animationState, _crossFadeAnimationState, _animationCurve.Evaluate(t));
                body->SetPosition(_fromPosition + dir3 * (_moveDistance * _moveCurve.Evaluate(t)));
                _time += hero.DeltaTime();
                return AttackResult::AttackProcess;
            }
            _time = 0;
            _state = AttackState::Unidentified;
            SetBoneEmission(false);
            PutSwingAway();
            return AttackResult::AttackDone;
        case AttackState::FlyUp:
            // StartJump flips OnGround at once, so the jump begins on the first step only; later
            // steps just ask FlyEnd whether it is over.
            if (hero.OnGround && activeSpot) StartJump(direction, hero, location, true);
            return FlyEnd();
        case AttackState::FlyDown:
            if (!hero.OnGround && activeSpot) StartJump(direction, hero, location, false);
            return FlyEnd();
        case AttackState::Unidentified:
            return AttackResult::AttackProcess;
    }
    return AttackResult::AttackProcess;
}

// Cuts a punch off in any state. Dropping the speed key matters most in the closing part of a
// dash, where the animator would otherwise stay frozen.
void PunchAttack::Discard(Character& hero) {
    SetBoneEmission(false);
    _isDamaged = false;
    _state = AttackState::Unidentified;
    hero.RemoveAnimatorSpeedKey(SpeedKey());
}

// Called on each step with an explicit position in the clip, so the punch's curves set the pose
// and not the animator's own clock.
void PunchAttack::CrossFade(Character& hero, const std::string& state, float duration, float normalizedTime) {
    if (engine::Animator* animator = hero.Animator()) animator->CrossFade(state, duration, 0, normalizedTime);
}

void PunchAttack::PlaySound(const std::string& group) const {
    ::Runtime* runtime = ::Runtime::Instance();
    if (runtime && runtime->IsMuteRuntimeSound()) return;
    engine::AudioManager::PlaySound(group);
}

// Remembers the hero's body and the striking bone, so that the later SetBoneEmission(false)
// reaches the same bone. The states that follow must make that call when they end, and Discard
// makes it for a punch cut short.
void PunchAttack::TakeBone(Character& hero) {
    const Orvik::FX::AttackFXContainer* punch = Punch();
    _bone = punch ? punch->fxBone : BoneType::None;
    _boneBody = hero.Ragdoll();
    SetBoneEmission(true);
}

void PunchAttack::SetBoneEmission(bool value) {
    if (::Ragdoll* body = _boneBody.get())
        if (::Ragdoll::Bone* bone = body->GetBone(_bone)) bone->SetEmission(value);
}

// Damage.

void PunchAttack::DoDamage(engine::Vector2Int direction, Character& hero, Location& /*location*/) {
    if (!_character) _character = &hero;
    // The targets normally come from Do. An empty result of that search still counts as set and is
    // not searched again.
    if (!_targetsSet) {
        _targets = FindTargets(direction, hero);
        _targetsSet = true;
    }
    bool isCrit = false;
    // One roll serves all targets: they share the base damage and the critical result, and HitOne
    // then applies each enemy's armour.
    const float damage =
        Orvik::Data::DB::Instance()->damage()->GetFullDamage(attackID, hero.Abilities(), isCrit);
    PlaySound(isCrit ? hero.soundPunchCritical : hero.soundPunchHit);
    // Set even if nobody turns out to be in reach, so that Process does not land the same blow
    // again.
    _isDamaged = true;
    bool anyDead = false;
    bool anyLast = false;
    bool anyHit = false;
    // Read afresh each pass: a hook may change the list.
    for (size_t i = 0; i < _targets.size(); ++i) {
        // A reference of its own, independent of the list. It is tested again before AfterKill,
        // since the hit may have removed the enemy.
        engine::Ref<Enemy> enemy = _targets[i];
        if (!enemy || enemy->IsDead()) continue;
        // An enemy chosen at the start can have moved off. With a fight distance of 1.2 and a
        // damage distance of 0.8, one that is 2.1 away is missed.
        if (enemy->DistanceTo(&hero) > hero.FightDistance() + hero.DamageDistance()) continue;
        anyHit = true;
        Hit hit = HitOne(hero, *enemy, damage, isCrit, WeaponFactor(hero));
        anyLast = anyLast || hit.last;
        // Spent per enemy and not per punch: striking two enemies takes two, and the count stops
        // at 0.
        if (hero.DropPunchCount() >= 1) hero.SetDropPunchCount(hero.DropPunchCount() - 1);
        if (hit.dead && enemy) {
            AfterKill(hero, *enemy, hit.last);
            anyDead = true;
        }
    }
    // Counts one blow however many enemies it struck.
    if (anyHit) ++BlowCounts::landed;
    ::Runtime* runtime = ::Runtime::Instance();
    // Striking the last enemy of the wave suppresses the shake whether or not it dies. A punch
    // that reaches nobody still shakes the view.
    if (!anyLast && runtime && runtime->inputEnabled)
        if (Eye* eye = Eye::Instance()) eye->shake0.DoShake(anyDead ? _shakeForceDeath : _shakeForcePunch);
    PlayFX(hero, Dir3(direction));
    // The meter, unlike the shake, needs an actual hit and a level that has started.
    if (anyHit && runtime && runtime->hasLevelStarted)
        if (SuperPunchMeter* meter = hero.superPunchMeter())
            meter->UpdateMeter(isCrit, hero.IsCurrentAttackFinisher(), anyDead);
    // Once per punch, even one that landed on nobody.
    CountComboHit(hero);
}

// The blow struck during a jump, on one given enemy. It tests no reach, uses a weapon factor of 1,
// spends no drop punch and plays no hand effect.
void PunchAttack::DoDamage(Enemy* enemy, Location* /*location*/, bool allowMeter) {
    Character* hero = character();
    if (!hero) return;
    bool isCrit = false;
    const float damage =
        Orvik::Data::DB::Instance()->damage()->GetFullDamage(attackID, hero->Abilities(), isCrit);
    PlaySound(isCrit ? hero->soundPunchCritical : hero->soundPunchHit);
    _isDamaged = true;
    engine::Ref<Enemy> target = enemy;
    if (!target || target->IsDead()) return;
    Hit hit = HitOne(*hero, *target, damage, isCrit, 1);
    ++BlowCounts::landed;
    bool anyDead = false;
    if (hit.dead && target) {
        AfterKill(*hero, *target, hit.last);
        anyDead = true;
    }
    ::Runtime* runtime = ::Runtime::Instance();
    if (!hit.last && runtime && runtime->inputEnabled)
        if (Eye* eye = Eye::Instance()) eye->shake0.DoShake(anyDead ? _shakeForceDeath : _shakeForcePunch);
    // StartJump puts the hero in god mode, which would keep the meter still; allowMeter lets a
    // blow struck in flight fill it all the same.
    if (!hero->IsGod() || allowMeter)
        if (SuperPunchMeter* meter = hero->superPunchMeter())
            meter->UpdateMeter(isCrit, hero->IsCurrentAttackFinisher(), anyDead);
    CountComboHit(*hero);
}

void PunchAttack::CountComboHit(Character& hero) {
    // Hits made in god mode, such as those during a jump, do not lengthen the combo, even when
    // they fill the meter.
    if (hero.IsGod()) return;
    if (AbilityComboCounter* counter = hero.abilityComboCounter.get())
        counter->SetCurrentHitsCount(counter->CurrentHitsCount() + 1);
}

// Applies armour first, then the abilities' hooks, then the weapon factor. For damage 50, armour
// 40 and penetration 25, the armour drops to 30 and the damage to 35, and a factor of 1.2 makes 42
// if no hook steps in. Armour of 0 or less changes nothing.
PunchAttack::Hit PunchAttack::HitOne(Character& hero, Enemy& enemy, float damage, bool isCrit,
                                     float weaponFactor) {
    float d = damage;
    float armour = enemy.Armor().Value();
    if (armour > 0) {
        if (auto* penetration = hero.HasAbility<TalentArmorPenetration>())
            armour = armour * (100 - penetration->Penetration()) / 100;
        d = d * (100 - armour) / 100;
    }
    Hit hit;
    // Read before the damage, while this enemy is still alive; asking after a kill could give
    // another answer.
    hit.last = Enemy::IsLastInWave();
    engine::Ref<Enemy> alive = &enemy;
    hero.ForEachAbility<IAbilityInfluenceAttack>(
        [&](IAbilityInfluenceAttack& ability) { ability.Influnce(hero, enemy, d); });
    // A hook may have taken the enemy out of the game.
    if (!alive) return hit;
    enemy.AddDamage(d * weaponFactor, &hero, isCrit ? AttackType::CRITICAL : AttackType::NORMAL, true, true);
    hit.dead = enemy.IsDead();
    return hit;
}

void PunchAttack::AfterKill(Character& hero, Enemy& enemy, bool last) {
    // Drawn in this order: force, then torque.
    const float force = engine::Random::Range(_minForce, _maxForce);
    // ApplyForce draws two random angles of its own between the force and the torque. Swapping
    // these calls would give the kills of a seeded run different throws.
    ApplyForce(hero, enemy, force);
    ApplyTorque(hero, enemy, engine::Random::Range(_torque.x, _torque.y));
    Eye* eye = Eye::Instance();
    // The camera focus is kept for the kill of a wave's last enemy, or for any kill in the debug
    // mode of the focus settings.
    if (!eye || !(last || eye->FocusSettings().DebugMode)) return;
    if (::Ragdoll* body = enemy.Ragdoll())
        if (::Ragdoll::Bone* head = body->GetBone(BoneType::Head); head && head->Transform())
            if (Eye::FocusTweener* focus = eye->Focus(head->Transform())) focus->Play(1);
    enemy.SetIsFirstMeeting(false);
}

void PunchAttack::ApplyForce(Character& hero, Enemy& enemy, float force) {
    ::Ragdoll* body = enemy.Ragdoll();
    ::Ragdoll::Bone* bone = body ? body->GetBone(_targetForce) : nullptr;
    // Normalised, so the length of the configured direction has no effect and the strength comes
    // from the drawn force alone.
    const engine::Vector3 f0 = engine::Normalize(_directionForce) * force;
    const float v = engine::Random::Range(-_verticalAngle, _verticalAngle);
    const float h = engine::Random::Range(-_horizontalAngle, _horizontalAngle);
    // The spread is in the hero's frame: forward is where the hero faces.
    const engine::Vector3 f = hero.transform()->rotation() * (engine::Euler(v, h, 0) * f0);
    // Recorded even when the enemy has no such bone to push.
    LastForceDirection = f;
    if (bone) bone->AddForce(f);
    const Orvik::FX::AttackFXContainer* punch = Punch();
    ::Ragdoll* heroBody = hero.Ragdoll();
    // LastForceOrgin keeps its earlier value if the hero has no body, the punch no effect
    // container or the body no such bone.
    if (::Ragdoll::Bone* striking = heroBody && punch ? heroBody->GetBone(punch->fxBone) : nullptr)
        LastForceOrgin = striking->Position();
}

void PunchAttack::ApplyTorque(Character& /*hero*/, Enemy& enemy, float force) {
    ::Ragdoll* body = enemy.Ragdoll();
    if (::Ragdoll::Bone* bone = body ? body->GetBone(_targetTorque) : nullptr)
        bone->AddTorque(engine::Normalize(_torqueAxis) * force, _forceMode);
}

// Effects.

void PunchAttack::PlayFX(Character& hero, engine::Vector3 direction) {
    const Orvik::FX::AttackFXContainer* punch = Punch();
    if (!punch) return;
    ::Ragdoll* body = hero.Ragdoll();
    ::Ragdoll::Bone* left = body ? body->GetBone(BoneType::LeftHand) : nullptr;
    ::Ragdoll::Bone* right = body ? body->GetBone(BoneType::RightHand) : nullptr;
    ::Ragdoll::Bone* hand = left ? left : right;
    // With the left hand at x 2 and the right at x 1, a punch to the right uses the left hand and
    // a punch to the left uses the right. If only one hand exists it is used, and with neither the
    // hero's position stands in.
    if (left && right) {
        // The hand further towards the punch.
        const bool leftIsRighter = left->Position().x > right->Position().x;
        if (direction.x > 0)
            hand = leftIsRighter ? left : right;
        else
            hand = leftIsRighter ? right : left;
    }
    // The x offset is mirrored with the punch: 0.3 to the right becomes -0.3 to the left.
    const engine::Vector3 offset{punch->fxOffset.x * direction.x, punch->fxOffset.y, punch->fxOffset.z};
    const engine::Vector3 position = (hand ? hand->Position() : hero.Position()) + offset;
    FXPool::Instance()->Play(punch->fXType, position, engine::LookRotation(direction, engine::Vector3Up));
}

void PunchAttack::ShowSwing(Character& hero) {
    // A constant swing is already managed by ActivateSwings, and one still held by this punch must
    // not be doubled.
    if (swingFX || hasConstantSwing) return;
    const Orvik::FX::AttackFXContainer* swing = Swing();
    if (!swing) return;
    // The hero's own transform is the fallback when the swing names no bone or the body lacks it.
    engine::Transform* parent = hero.transform();
    if (swing->fxBone != BoneType::None)
        if (::Ragdoll* body = hero.Ragdoll())
            if (::Ragdoll::Bone* bone = body->GetBone(swing->fxBone); bone && bone->Transform())
                parent = bone->Transform();
    swingFX = PlayOn(swing->fXType, parent);
}

void PunchAttack::PutSwingAway() {
    // A constant swing must survive the end of a punch, so only one made for this punch goes back
    // to the pool.
    if (!swingFX || hasConstantSwing) return;
    FXPool::Instance()->Push(swingFX.get());
    swingFX = nullptr;
}

void PunchAttack::SwitchSwingTrails(bool emitting) {
    if (FXItem* item = swingFX.get())
        for (const auto& trail : item->trails)
            if (trail) trail->emitting = emitting;
}

void PunchAttack::OnIdle() {
    if (swingFX && hasConstantSwing) SwitchSwingTrails(false);
}

void PunchAttack::ActivateSwings() {
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    Orvik::Data::TableAbilities* abilities = db ? db->abilities() : nullptr;
    const auto selected = Inventory::Instance()->selectedAbility.Value();
    // Looked up from the selected ability at each call, so a changed selection takes effect here.
    hasConstantSwing = abilities && std::find(abilities->abilitiesWithConstantSwings.begin(),
                                              abilities->abilitiesWithConstantSwings.end(),
                                              selected) != abilities->abilitiesWithConstantSwings.end();
    Character* hero = character();
    if (!hasConstantSwing || !hero) return;
    const Orvik::FX::AttackFXContainer* swing = Swing();
    if (!swing) return;
    const BoneType bone = swing->fxBone;
    // The old effect hangs on another bone, so it is retired before the new one is made.
    if (swingFxBoneType != BoneType::None && swingFxBoneType != bone) DeactivateSwings();
    swingFxBoneType = bone;
    // The two flags live on the hero: x stands for the left hand or top stick, y for the right
    // hand or bottom stick. Another punch using the same place finds it filled and adds no second
    // effect. Other bones have no such guard.
    if (bone == BoneType::LeftHand || bone == BoneType::TopStick) {
        if (hero->swingsFilled.x != 0) return;
        hero->swingsFilled.x = 1;
    } else if (bone == BoneType::RightHand || bone == BoneType::BottomStick) {
        if (hero->swingsFilled.y != 0) return;
        hero->swingsFilled.y = 1;
    }
    engine::Transform* parent = hero->transform();
    if (bone != BoneType::None)
        if (::Ragdoll* body = hero->Ragdoll())
            if (::Ragdoll::Bone* held = body->GetBone(swingFxBoneType); held && held->Transform())
                parent = held->Transform();
    swingFX = PlayOn(swing->fXType, parent);
}

// Stops the effect at once but returns it to the pool a second later. The pending list guards that
// delay: a second call adds no second return, and DisableSwings can withdraw the entry.
void PunchAttack::DeactivateSwings() {
    FXItem* item = swingFX.get();
    if (!item) return;
    if (Character* hero = character()) hero->swingsFilled = {0, 0};
    item->Stop();
    for (const PutAway& pending : _putAway)
        if (pending.item.get() == item) return;  // already on its way back
    // The parent is noted so that the delayed call can tell whether the effect is still where it
    // was left.
    _putAway.push_back({item, item->transform()->parent()});
    // The effect put away goes back, not whatever swingFX holds a second later.
    engine::Tweens::DelayedCall(
        1,
        [this, put = engine::Ref<FXItem>(item)] {
            auto it = std::find_if(_putAway.begin(), _putAway.end(),
                                   [&](const PutAway& pending) { return pending.item == put; });
            if (it == _putAway.end()) return;  // taken away at once meanwhile
            // A changed parent or an inactive object means that the effect has already left this
            // punch.
            const bool stillOut = put && it->parent && put->transform()->parent() == it->parent.get() &&
                                  put->gameObject()->activeInHierarchy();
            _putAway.erase(it);
            if (!stillOut) return;  // it went back by itself and may serve someone else now
            FXPool::Instance()->Push(put.get());
            // swingFX may hold a newer effect by now, and that one has to be kept.
            if (swingFX == put) swingFX = nullptr;
        },
        this);
}

void PunchAttack::DisableSwings() {
    FXItem* item = swingFX.get();
    if (!item) return;
    for (const auto& system : item->ps)
        if (system) system->Stop(true);
    SwitchSwingTrails(false);
    // Withdraws a return that is still waiting; otherwise the delayed call might push the same
    // effect a second time.
    std::erase_if(_putAway, [&](const PutAway& pending) { return pending.item.get() == item; });
    FXPool::Instance()->Push(item);
    swingFX = nullptr;
}

// Decides whether a tap becomes a jump to or from a tall object. On success it stores the object
// and its spot, turns the hero and sets the flying state; the jump itself begins with the next
// Process. During a flight it refuses, so a second tap cannot restart one.
bool PunchAttack::CheckVerticalGameplay(engine::Vector2Int direction, Character& hero, Location& location) {
    if (_state == AttackState::FlyUp || _state == AttackState::FlyDown) return false;
    ::World* world = location.World();
    if (!world) return false;
    for (const auto& chunk : world->_enviroments) {
        const ::TallObjectPiece* piece = chunk ? chunk->TallObjectPiece.get() : nullptr;
        if (!piece) continue;
        for (const auto& domain : piece->boundsDomains) {
            TallObject* tall = domain.tallObject.get();
            if (!tall) continue;
            std::vector<std::shared_ptr<Character::Layer>> layers;
            for (const auto& layer : hero.Layers())
                if (layer && layer->direction == direction.x) layers.push_back(layer);
            const float x = hero.Position().x;
            const float dx = tall->transform()->position().x - x;
            // A hero right at the platform's centre points at neither side.
            if (dx == 0) continue;
            const bool towards = (dx > 0 ? 1 : -1) == direction.x;
            // From the ground the tap must point towards the object, from its top away from it.
            // With the object 4 to the right, a tap to the right climbs from the ground but does
            // nothing on top.
            if (hero.OnGround != towards) continue;
            // An enemy waiting in the first layer on that side takes precedence, so no jump starts
            // from this object.
            if (!layers.empty() && !layers.front()->enemies.empty()) continue;
            auto inLeft = [tall](float v) {
                return tall->leftHeroGroundBound() < v && v < tall->leftHeroTallBound();
            };
            auto inRight = [tall](float v) {
                return tall->rightHeroTallBound() < v && v < tall->rightHeroGroundBound();
            };
            // Both the hero and the point one unit ahead must lie in a jump band, bounds excluded.
            // With a single band from 10 to 14, a hero at 12 tapping right passes with 13, while
            // one at 13.5 fails with 14.5.
            const float next = x + static_cast<float>(direction.x);
            if (!inLeft(x) && !inRight(x)) continue;
            if (!inLeft(next) && !inRight(next)) continue;
            Spot* spot = inLeft(next) ? &tall->leftSpotHero : &tall->rightSpotHero;
            // A spot without a path would start no flight and hold every later tap.
            if (spot->FlyPoints.empty()) continue;
            activeTall = tall;
            activeSpot = spot;
            hero.Look(direction);
            isFlying = false;
            _state = hero.OnGround ? AttackState::FlyUp : AttackState::FlyDown;
            return true;
        }
    }
    return false;
}

AttackResult PunchAttack::FlyEnd() {
    // isFlying is raised by the callbacks of StartJump. It is cleared as it is read, so the end is
    // reported once.
    if (!isFlying) return AttackResult::AttackProcess;
    isFlying = false;
    _state = AttackState::Unidentified;
    return AttackResult::AttackDone;
}

namespace {

// Every living enemy of the level leaves its side layer and joins again from where it stands.
void Requeue(Location* location) {
    if (!location) return;
    // Walks over a copy, so that changes the calls make to the location's list cannot upset the
    // loop.
    for (const engine::Ref<Enemy>& enemy : std::vector<engine::Ref<Enemy>>(location->Enemies()))
        if (Enemy* live = enemy.get(); live && !live->IsDead()) {
            live->RemoveFromCharacterLayer();
            live->AddToCharacterLayer(engine::Vector3(0, 0, 0), false);
        }
}

void EnableSuperPunchButton(bool enabled) {
    if (::ButtonSuperPunch* button = ::ButtonSuperPunch::Instance.get()) button->SetEnabled(enabled);
}

}  // namespace

// Starts the flight and returns at once; the tween's callbacks and one timed wait do the rest. It
// needs activeTall, activeSpot and a path with at least one point, which CheckVerticalGameplay has
// ensured.
void PunchAttack::StartJump(engine::Vector2Int direction, Character& hero, Location& location, bool up) {
    static SpotJumpSettings defaults;
    Orvik::Data::DB* db = Orvik::Data::DB::Instance();
    SpotJumpSettings* found = db ? db->characterSpotJumpSettings() : nullptr;
    const SpotJumpSettings& settings = found ? *found : defaults;
    struct Jump {
        bool IsCrossFade = false;
        bool IsCanceled = false;
        std::shared_ptr<World::VerticalDomain> jumpVericalDomain;
        engine::Ref<FXItem> fxJump;
    };
    // Shared by the callbacks, which run after this method has returned.
    auto jump = std::make_shared<Jump>();
    hero.hpBarForceFollowStop = true;

    const engine::Vector3 origin = activeTall->transform()->position();
    std::vector<engine::Vector3> path;
    // The spot's points are relative to the tall object, so its position is added to each.
    for (const engine::Vector3& point : activeSpot->FlyPoints) path.push_back(point + origin);
    // The points run from the ground to the top; a jump down uses the same path backwards.
    if (!up) std::reverse(path.begin(), path.end());

    if (FXPool* pool = FXPool::Instance()) {
        jump->fxJump = pool->Play(FXType::JumpInFlying, hero.transform());
        pool->Play(FXType::JumpLanding, path.back(), hero.transform()->rotation(), nullptr,
                   up ? settings.fxLandingToTallObjectDelay : settings.fxLandingToGroundDelay);
    }
    // Lasts until the path completes, which is also when the super punch button comes back.
    hero.SetIsGod(true);
    EnableSuperPunchButton(false);
    // The span is taken at the start of the flight, and its layers are the ones searched for a
    // waiting enemy.
    if (::World* world = location.World())
        jump->jumpVericalDomain = world->GetVerticalDomain(hero.Position().x);

    // Despite their names, the two speed settings are used as the length of the flight in time.
    const float duration = up ? settings.AnimationJumpSpeed : settings.AnimationToGroundSpeed;
    flyDuration = duration;
    const engine::AnimationCurve curve = up ? settings.AnimationJumpCurve : settings.AnimationToGroundCurve;
    const std::string animation = up ? "JumpToHighObject" : "JumpToGround";
    const float crossFade = settings.AnimationToIdleCrossFade;
    const float release = settings.ConrolReleseNormalized;
    engine::Ref<Character> heroRef(&hero);
    engine::Ref<Location> level(&location);
    engine::Ref<TallObject> tall = activeTall;

    // Serves both as easing and as animation driver. With a length of 0.8 and crossFade 0.75 the
    // jump clip is scrubbed up to 0.6, and then one blend to idle fills the remaining 0.2. It also
    // leaves lifeFly and evulateFly for the knock test.
    auto ease = [this, jump, heroRef, curve, animation, crossFade](float time, float length) {
        const float t = length > 0 ? time / length : 1.0f;
        engine::Animator* animator = heroRef ? heroRef->Animator() : nullptr;
        if (time < crossFade * length) {
            if (animator) animator->Play(animation, 0, t);
        } else if (!jump->IsCrossFade) {
            jump->IsCrossFade = true;
            if (animator)
                animator->CrossFadeInFixedTime(
                    heroRef->PunchState() == CharacterStatePunches::Weapon ? "Battlestaff Idle" : "Idle",
                    (1 - crossFade) * length);
        }
        lifeFly = 1 - t;
        evulateFly = curve.Evaluate(t);
        return evulateFly;
    };
    // Looks on each update for an enemy to strike in flight: first one waiting in the starting
    // span on the side of travel, then one flying by way of the matching enemy spot. After a
    // strike IsCanceled stops the search.
    auto knock = [this, jump, level, tall, direction, up] {
        if (jump->IsCanceled || !tall) return;
        std::vector<std::shared_ptr<Character::Layer>> layers;
        if (jump->jumpVericalDomain)
            for (const auto& layer : jump->jumpVericalDomain->_layers)
                if (layer && layer->direction == direction.x) layers.push_back(layer);
        Enemy* waiting = nullptr;
        if (!layers.empty())
            for (const engine::Ref<Enemy>& enemy : layers.front()->enemies)
                if ((waiting = enemy.get())) break;
        if (waiting) {
            engine::Ref<Enemy> target(waiting);
            AI* ai = waiting->AI();
            ai->activeTall = tall;
            // Climbing to the right and descending to the left both cross the left edge, so both
            // use the left spot; the other two cases use the right one.
            ai->activeSpot = (up && direction.x > 0) || (!up && direction.x < 0) ? &tall->leftSpotEnemy
                                                                                 : &tall->rightSpotEnemy;
            jump->IsCanceled = true;
            // The enemy's AI gets this as a callback, so the enemy and the location are tested
            // again before the blow.
            auto damage = [this, target, level] {
                if (target && level) DoDamage(target.get(), level.get(), true);
            };
            if (up)
                ai->CancelFlyToTallObject(*this, damage);
            else
                ai->CancelFlyToGround(*this, damage);
            return;
        }
        Spot& spot =
            (up && direction.x < 0) || (!up && direction.x > 0) ? tall->rightSpotEnemy : tall->leftSpotEnemy;
        Enemy* candidate = spot.enemyFly.get();
        if (!candidate || candidate->IsDead()) return;
        AI* ai = candidate->AI();
        // The two flights meet when their progress adds up to 1: a hero at 0.6 meets an enemy at
        // 0.4 or more. An enemy whose lifeFly is at least the hero's counts as met too.
        const bool meet = (evulateFly > 0 && ai->evulateFly >= 1 - evulateFly) || ai->lifeFly >= lifeFly;
        if (!meet) return;
        const int facing = static_cast<int>(std::lround(candidate->Direction().x));
        // An enemy facing the way the hero travels is not struck.
        if (facing == direction.x) return;
        if (up) engine::Log::Info(engine::Format("{0} != {1}", facing, direction.x));
        engine::Ref<Enemy> target(candidate);
        jump->IsCanceled = true;
        ai->CancelFly(*this, [this, target, level] {
            if (target && level) DoDamage(target.get(), level.get(), true);
        });
    };
    auto complete = [this, jump, heroRef, level, up] {
        if (Character* live = heroRef.get()) live->SetIsGod(false);
        EnableSuperPunchButton(true);
        if (FXItem* fx = jump->fxJump.get()) engine::Destroy(fx->gameObject());
        // A jump up ends the attack here as well and lets the enemies queue anew from the landing
        // place; a jump down leaves both to the wait below.
        if (up) {
            isFlying = true;
            Requeue(level.get());
        }
    };
    engine::TransformTweens::Path(hero.transform(), path, duration, engine::PathType::CatmullRom,
                                  engine::PathMode::Full3D, 10)
        .SetEase(engine::EaseFunction(ease))
        .OnUpdate(knock)
        .OnComplete(complete);
    // Gives control back before the landing: with a duration of 0.5 and a release of 0.8 the
    // attack can end after 0.4, while the path and god mode run on to 0.5.
    Waiters::Wait(hero, duration * release, [this, level] {
        isFlying = true;
        Requeue(level.get());
    });
    // Flipped at take-off and not on landing, because Process reads it to avoid starting the same
    // jump twice.
    hero.OnGround = !up;
}

}  // namespace Orvik::RuntimeFlow
