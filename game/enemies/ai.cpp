/*
 * Drives an enemy along the x axis towards the enemy ahead of it in its queue or towards the hero,
 * and carries it over tall objects by tweened jumps. RunFrame turns the enemy, runs Step and then
 * keeps it apart from its target; the shared waits and MoveToTarget work on the same _state,
 * _timer and _target. MoveToTarget picks the tall object and spot for a jump, JumpOrWait claims
 * the landing end or waits for it, and Land or CancelFly ends the flight. FreezeMove, isFlying and
 * waitFlying must be cleared together when a jump ends, or the enemy stays frozen or without a
 * target.
 */
#include "game/enemies/ai.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/types.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "game/abilities/allies/ability_defensive_clone_clone.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/punch_attack.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/enemy_spot_jump_settings.h"
#include "game/enemies/enemy.h"
#include "game/enemies/spot.h"
#include "game/enemies/tall_object.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

void AI::Reflect(engine::Fields& f) {
    f("invulnerabilityTypes", invulnerabilityTypes);
    f("jumpToTallObjectAnimationName", jumpToTallObjectAnimationName);
    f("jumpToGroundAnimationName", jumpToGroundAnimationName);
    f("jumpToTallObjectAnimationPercent", jumpToTallObjectAnimationPercent);
    f("jumpToGroundAnimationPercent", jumpToGroundAnimationPercent);
    // CanBeAffected compares by registered name, so a misspelled entry would never match and the
    // immunity would silently be missing. Reading therefore fails on it.
    if (engine::ReadContext* ctx = f.reading())
        for (const std::string& name : invulnerabilityTypes)
            if (!engine::Types::Find(name))
                ctx->Fail("invulnerabilityTypes: \"" + name + "\" names no registered type");
}

// Looks the component up once and keeps it. Inside this class the plain name Enemy means this
// method, which is why the type is written as class Enemy.
Enemy* AI::Enemy() {
    if (!_enemy) _enemy = GetComponent<class Enemy>();
    return _enemy.get();
}

bool AI::CanBeAffected(const std::type_info& type) const {
    const engine::TypeInfo* info = engine::Types::Find(type);
    // A type that is not registered has no name to list, so nothing can make the enemy immune to
    // it.
    if (!info) return true;
    return std::find(invulnerabilityTypes.begin(), invulnerabilityTypes.end(), info->name) ==
           invulnerabilityTypes.end();
}

ITarget* AI::FindTarget() {
    class Enemy* enemy = Enemy();
    Location* location = enemy ? enemy->GetLocation() : nullptr;
    if (!location) return nullptr;
    Character* hero = location->Character();
    if (!hero || hero->IsDead()) return nullptr;
    Character::Layer* layer = enemy->EnemyLayer();
    if (!layer || isFlying) return nullptr;
    const auto& members = layer->enemies;
    auto self = std::find_if(members.begin(), members.end(),
                             [enemy](const engine::Ref<class Enemy>& e) { return e.get() == enemy; });
    // Walks from the enemy towards the front of the queue and takes the nearest living member. In
    // a queue of A, dead B and C, C follows A, and A, with nobody ahead, gets the hero. An enemy
    // missing from the queue starts from its end and so follows the last living member.
    for (auto it = self; it != members.begin();) {
        --it;
        if (class Enemy* ahead = it->get(); ahead && !ahead->IsDead()) return ahead;
    }
    return hero;
}

// The spot is a member of the tall object, so the raw pointer may be used only while activeTall
// still refers to a live one.
Spot* AI::ActiveSpot() const {
    return activeTall ? activeSpot : nullptr;
}

// Returns false when there is no living target or the enemy is already within its approach
// distance plus offset. True means the target is still out of reach, even if the enemy stood still
// this frame because of a jump or a queue at the border.
bool AI::MoveToTarget(float offset, float speedFactor) {
    ITarget* target = _target.get();
    class Enemy* enemy = Enemy();
    if (!target || target->IsDead() || !enemy) return false;
    const float d = enemy->DistanceTo(target);
    const engine::Vector3 facing = enemy->Direction();
    if (d <= target->ApproachDistance() + offset) return false;

    const EnemySpotJumpSettings* settings = JumpSettings();
    const float borderWait = settings ? settings->enemyDistForWaitAtBorder : 0;
    // Looks ahead by the border wait distance, so that the enemy reacts to the next span before it
    // steps over the bound.
    const engine::Vector3 probe = enemy->Position() + facing * borderWait;
    Location* location = enemy->GetLocation();
    ::World* world = location ? location->World() : nullptr;
    const std::shared_ptr<::World::VerticalDomain> own = enemy->_activeDomain;
    std::shared_ptr<::World::VerticalDomain> ahead = world ? world->GetVerticalDomain(probe.x) : nullptr;
    // A probe exactly on a span's left bound finds no span: it counts as the enemy's own.
    if (!ahead) ahead = own;

    bool jumping = false;
    if (ahead != own) {
        TallObject* tall = ahead && ahead->tallObject ? ahead->tallObject.get() : nullptr;
        // When the enemy comes down from a tall object, the span ahead has none, so the object of
        // its own span supplies the spot.
        if (!tall && own) tall = own->tallObject.get();
        if (tall) {
            const float x = enemy->Position().x;
            // The jump strips lie between the ground bound and the tall bound on either side,
            // mirrored on the right. The bounds themselves are outside.
            auto inLeft = [tall](float v) {
                return tall->leftEnemyGroundBound() < v && v < tall->leftEnemyTallBound();
            };
            auto inRight = [tall](float v) {
                return tall->rightEnemyTallBound() < v && v < tall->rightEnemyGroundBound();
            };
            if (inLeft(x) || inRight(x)) {
                // The point one facing step ahead must also lie in a strip, so an enemy about to
                // walk out of it starts no jump. With a strip from 2 to 5 and a facing x of 1, x =
                // 3 tests 4 and jumps, while x = 4.5 tests 5.5 and does not.
                const float q = x + facing.x;
                Spot* spot = inLeft(q) ? &tall->leftSpotEnemy : inRight(q) ? &tall->rightSpotEnemy : nullptr;
                if (spot) {
                    activeTall = tall;
                    activeSpot = spot;
                    if (enemy->OnGround)
                        JumpToTallObject(nullptr);
                    else
                        JumpToGround(nullptr);
                    jumping = true;
                }
            }
        }
    }
    // JumpOrWait froze the enemy; once a frame asks for no jump, the freeze has to be lifted here
    // or the enemy would never walk on.
    if (!jumping && waitFlying) {
        enemy->FreezeMove = false;
        waitFlying = false;
    }

    if (!enemy->FreezeMove) {
        // Inside its own span the enemy walks freely. Crossing into another span takes three
        // things: it leads its queue, the other queue of its span is empty, and the last enemy of
        // the matching queue ahead is farther away than the border wait.
        bool walk = ahead == own;
        if (!walk) {
            Character::Layer* layer = enemy->EnemyLayer();
            const bool first = layer && !layer->enemies.empty() && layer->enemies.front().get() == enemy;
            bool ownClear = !own || own->_layers.size() <= 1;
            if (!ownClear)
                for (const auto& other : own->_layers)
                    if (other.get() != layer) {
                        ownClear = other->enemies.empty();
                        break;
                    }
            // The facing, not the side: left of the hero this picks the next span's right-hand queues.
            bool aheadClear = true;
            if (ahead)
                for (const auto& other : ahead->_layers)
                    if (other->direction == engine::RoundToInt(facing.x)) {
                        class Enemy* last = other->enemies.empty() ? nullptr : other->enemies.back().get();
                        aheadClear = !last || enemy->DistanceXTo(last) > borderWait;
                        break;
                    }
            walk = first && ownClear && aheadClear;
        }
        if (walk) {
            enemy->transform()->LookAt(enemy->Position() + facing);
            enemy->transform()->Translate(facing * enemy->DeltaTime() * enemy->Speed().Value() * speedFactor,
                                          engine::Space::World);
        }
    }

    // A landed enemy keeps its end of the spot until it has walked more than two radii away, so
    // that nobody jumps onto it.
    if (!isFlying)
        if (Spot* spot = ActiveSpot()) {
            const float platformX = activeTall->transform()->position().x;
            const float x = enemy->Position().x;
            const float reach = 2 * enemy->Radius();
            auto far = [&](bool top) {
                if (spot->FlyPoints.empty()) return true;
                // The path runs from the ground to the top, relative to the platform. With the
                // platform at 10 and an end at -2, the end lies at 8; an enemy at 6.5 is 1.5 away,
                // which is far for a radius of 0.5.
                const float end = top ? spot->FlyPoints.back().x : spot->FlyPoints.front().x;
                return std::abs(x - end - platformX) > reach;
            };
            if (spot->groundSpotEnemy.get() == enemy && far(false)) {
                spot->groundSpotEnemy = nullptr;
                activeTall = nullptr;
                activeSpot = nullptr;
            } else if (spot->upperSpotEnemy.get() == enemy && far(true)) {
                spot->upperSpotEnemy = nullptr;
                activeTall = nullptr;
                activeSpot = nullptr;
            }
        }
    return true;
}

// Pushes the enemy and its target apart when they stand too close; it never pulls them together. A
// lerpTime of 0 closes the whole gap in one call.
void AI::UpdatePosition(float lerpTime) {
    ITarget* target = _target.get();
    class Enemy* enemy = Enemy();
    if (!target || target->IsDead() || !enemy || enemy->IsDead()) return;
    // An enemy ahead that has gone into ragdoll no longer holds its place in line, so a new target
    // is looked for instead of keeping a distance from it.
    if (class Enemy* other = target->AsEnemy();
        other && other->Ragdoll() && other->Ragdoll()->ActiveRagdoll()) {
        RefindTarget();
        return;
    }
    if (::World::VerticalDomain* domain = enemy->ActiveDomain();
        domain && enemy->Position().y > domain->height + 0.5f)
        JumpToGround(nullptr);

    const engine::Vector3 position = enemy->Position();
    float want = position.x;
    const float s = target->ApproachDistance() + target->Radius() + enemy->Radius();
    if (Character::Layer* layer = enemy->EnemyLayer()) {
        // In a queue of direction 1 the enemy belongs on the right of its target, in one of
        // direction -1 on the left. The max and min leave it alone when it is already far enough
        // out.
        if (layer->direction == 1) want = std::max(want, target->Position().x + s);
        if (layer->direction == -1) want = std::min(want, target->Position().x - s);
    }
    // The share closed per frame follows the frame's length, so a second of frames closes the
    // same share at any frame rate (dt x lerpTime for short frames).
    if (lerpTime != 0)
        want = engine::Lerp(position, engine::Vector3(want, position.y, position.z),
                            1 - std::exp(-static_cast<float>(engine::Time::deltaTime()) * lerpTime))
                   .x;
    const float c = want - position.x;
    // The correction is split four to one, and the two shares add up to the whole. With the target
    // at 0, a spacing of 2, the enemy at 1 and no smoothing, the enemy goes to 1.8 and the target
    // to -0.2, which is 2 apart.
    enemy->transform()->Translate(engine::Vector3(0.8f * c, 0, 0), engine::Space::World);
    if (engine::Transform* other = target->transform())
        other->Translate(engine::Vector3(-0.2f * c, 0, 0), engine::Space::World);
}

void AI::ResetState() {
    _timer = 0;
    _state = State::FindTarget;
    if (class Enemy* enemy = Enemy())
        if (engine::Animator* animator = enemy->Animator()) animator->CrossFade("State", 0.2f);
    _target = nullptr;
}

void AI::RefindTarget() {
    // The hero stays the target, and then the state and timer are kept as well, so a running wait
    // or attack is not restarted.
    if (dynamic_cast<Character*>(_target.get())) return;
    _state = State::FindTarget;
    _target = nullptr;
    _timer = 0;
}

void AI::OnSetup() {
    enemySpotJumpSettings = Orvik::Data::DB::Instance()->enemySpotJumpSettings();
}

// Acid, fire and the defensive clone hurt without a flinch. A null attacker fails all three casts
// and does get the animation.
bool AI::NeedDamageAnimation(IAttacker* attacker) {
    return !dynamic_cast<AffectorAcid*>(attacker) && !dynamic_cast<AffectorFire*>(attacker) &&
           !dynamic_cast<AbilityDefensiveCloneClone*>(attacker);
}

void AI::OnDamage(float /*damage*/, IAttacker* attacker, AttackType /*type*/) {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy ? enemy->Animator() : nullptr;
    if (!animator || !animator->HasState(0, "Damage")) return;
    // A hit must not break off the animation of an attack that is being charged or carried out.
    if (_state == State::Charge || _state == State::Attack) return;
    if (NeedDamageAnimation(attacker)) animator->Play("Damage");
}

// Gives up the ends this enemy holds and forgets the spot. The checks for the holder matter, since
// another enemy may have taken an end meanwhile. The flight mark is given up only when flying is
// set.
void AI::ReleaseSpot(bool flying) {
    if (Spot* spot = ActiveSpot()) {
        class Enemy* enemy = Enemy();
        if (spot->groundSpotEnemy.get() == enemy) spot->groundSpotEnemy = nullptr;
        if (spot->upperSpotEnemy.get() == enemy) spot->upperSpotEnemy = nullptr;
        if (flying && spot->enemyFly.get() == enemy) spot->enemyFly = nullptr;
    }
    activeTall = nullptr;
    activeSpot = nullptr;
}

void AI::OnDeath() {
    if (ActiveSpot()) ReleaseSpot(false);
}

float AI::DamageModifier(float damage, IAttacker* /*attacker*/, AttackType /*type*/) {
    return damage;
}

bool AI::IgnoreAffector(Affector* /*affector*/) {
    return false;
}

void AI::OnAddAffector(Affector* /*affector*/) {}

void AI::OnActiveRagdoll() {
    if (!ActiveSpot()) return;
    ReleaseSpot(true);
    // Both tweens move the enemy's transform and would go on steering the body against the
    // ragdoll.
    jumpTweener.Kill();
    jumpTweener = engine::Tween();
    returnTweener.Kill();
    returnTweener = engine::Tween();
    // A jump cut short must not leave the enemy standing frozen or out of target search.
    ClearJumpFlags();
}

void AI::ClearJumpFlags() {
    // FindTarget returns nothing while isFlying is set, so this also lets the enemy look for a
    // target again.
    isFlying = false;
    waitFlying = false;
    if (class Enemy* enemy = Enemy()) enemy->FreezeMove = false;
}

// Sets x alone and keeps height and depth: an anchor at 10, direction -1 and distance 3 give x =
// 7.
void AI::ReturnToBounds(engine::Vector3 anchorPosition, int direction, float distance) {
    class Enemy* enemy = Enemy();
    engine::Transform* t = enemy ? enemy->transform() : transform();
    engine::Vector3 p = t->position();
    p.x = anchorPosition.x + static_cast<float>(direction) * distance;
    t->SetPosition(p);
}

// Fetches the settings on first need if OnSetup has not supplied them. The result can be null;
// callers then use no border wait, a duration of 1 and an uncurved flight.
EnemySpotJumpSettings* AI::JumpSettings() {
    if (!enemySpotJumpSettings)
        if (Orvik::Data::DB* db = Orvik::Data::DB::Instance())
            enemySpotJumpSettings = db->enemySpotJumpSettings();
    return enemySpotJumpSettings.get();
}

// Moves the spot's points by the platform's position; its rotation and scale are not applied.
std::vector<engine::Vector3> AI::getPathPoints(TallObject& tallObject, Spot& spot) {
    const engine::Vector3 origin = tallObject.transform()->position();
    std::vector<engine::Vector3> points;
    points.reserve(spot.FlyPoints.size());
    for (const engine::Vector3& point : spot.FlyPoints) points.push_back(point + origin);
    return points;
}

namespace {

// An end is free when nobody holds it, its holder is dead, or it is the asker.
bool EndFree(const engine::Ref<Enemy>& end, const Enemy* asker) {
    const Enemy* holder = end.get();
    return !holder || holder->IsDead() || holder == asker;
}

void PlayAt(Orvik::FX::FXType type, const engine::Transform& at) {
    if (Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance())
        pool->Play(type, at.position(), at.rotation());
}

}  // namespace

// Without a spot this does nothing, whereas JumpToGround then still puts the enemy down.
void AI::JumpToTallObject(PunchAttack* punchAttack) {
    Spot* spot = ActiveSpot();
    if (!Enemy() || !spot || spot->FlyPoints.empty()) return;
    JumpOrWait(*spot, true, punchAttack);
}

void AI::JumpToGround(PunchAttack* punchAttack) {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    Spot* spot = ActiveSpot();
    if (!spot || spot->FlyPoints.empty()) {
        // No spot, no path: straight down to the span's height.
        ::World::VerticalDomain* domain = enemy->ActiveDomain();
        engine::Vector3 p = enemy->Position();
        p.y = domain ? domain->height : 0;
        enemy->transform()->SetPosition(p);
        return;
    }
    JumpOrWait(*spot, false, punchAttack);
}

// The far end is where the jump lands, the near end where it starts. The far end is claimed at
// take-off, so no other living enemy can aim for it during the flight. If it is taken, the enemy
// holds the near end and tries again on a later call; during a flight a call merely renews the two
// flags.
void AI::JumpOrWait(Spot& spot, bool up, PunchAttack* punchAttack) {
    class Enemy* enemy = Enemy();
    engine::Ref<class Enemy>& far = up ? spot.upperSpotEnemy : spot.groundSpotEnemy;
    engine::Ref<class Enemy>& near = up ? spot.groundSpotEnemy : spot.upperSpotEnemy;
    if (!isFlying) {
        // Only a jump up asks whether a jump is still held.
        if ((!up || !jumpTweener) && EndFree(far, enemy)) {
            isFlying = true;
            far = enemy;
            if (engine::Animator* prop = spot.jumperSpot.get(); prop && up) prop->SetTrigger("Play");
            spot.enemyFly = enemy;
            StartJump(up, punchAttack);
        } else {
            // An enemy that has to wait must not keep the landing end blocked for others.
            if (far.get() == enemy) far = nullptr;
            near = enemy;
        }
    }
    enemy->FreezeMove = true;
    waitFlying = true;
}

void AI::StartJump(bool up, PunchAttack* punchAttack) {
    class Enemy* enemy = Enemy();
    TallObject* tall = activeTall.get();
    Spot* spot = activeSpot;
    std::vector<engine::Vector3> path = getPathPoints(*tall, *spot);
    // The points are stored from the ground up, so a jump down runs through them backwards.
    if (!up) std::reverse(path.begin(), path.end());
    const EnemySpotJumpSettings* settings = JumpSettings();
    const float own =
        settings ? (up ? settings->AnimationJumpSpeed : settings->AnimationToGroundSpeed) : 1.0f;
    // A punch sets its own flight time, and below also its progress, in place of the settings for
    // an ordinary jump.
    const float duration = punchAttack ? punchAttack->flyDuration : own;
    const engine::AnimationCurve curve =
        settings ? (up ? settings->AnimationJumpCurve : settings->AnimationToGroundCurve)
                 : engine::AnimationCurve();
    engine::Ref<PunchAttack> punch(punchAttack);
    const bool driven = punchAttack != nullptr;
    // The tween's callbacks may run after these objects are gone, so they hold references and test
    // them before use.
    engine::Ref<AI> self(this);
    engine::Ref<TallObject> platform(tall);

    // Besides returning the eased share, this records the flight's state for other code. At time
    // 0.5 of 2, timeFly is 1.5 and lifeFly 0.25; a curve without keys gives 0.25 as the share too.
    auto ease = [self, punch, driven, curve](float time, float length) {
        AI* ai = self.get();
        if (!ai) return 1.0f;
        ai->timeFly = length - time;
        ai->lifeFly = length > 0 ? engine::Clamp01(time / length) : 1.0f;
        // At the end of the flight the share is forced to 1, whatever the punch reports, so that
        // the body reaches the last point.
        if (driven && punch)
            ai->evulateFly = ai->lifeFly >= 1 ? 1.0f : punch->evulateFly;
        else
            ai->evulateFly = curve.length() == 0 ? ai->lifeFly : curve.Evaluate(ai->lifeFly);
        return ai->evulateFly;
    };
    // Plays the animation from the same point on each update, which holds the jump pose instead of
    // letting the clip run on.
    auto hold = [self, up] {
        AI* ai = self.get();
        class Enemy* jumper = ai ? ai->Enemy() : nullptr;
        engine::Animator* animator = jumper ? jumper->Animator() : nullptr;
        if (!animator) return;
        if (up)
            animator->Play(ai->jumpToTallObjectAnimationName, 0, ai->jumpToTallObjectAnimationPercent);
        else
            animator->Play(ai->jumpToGroundAnimationName, 0, ai->jumpToGroundAnimationPercent);
    };
    // The spot lives inside the platform, so its pointer is passed on only if the platform still
    // exists.
    auto land = [self, platform, spot, up] {
        if (AI* ai = self.get()) ai->Land(up, platform ? spot : nullptr);
    };
    jumpTweener = engine::TransformTweens::Path(enemy->transform(), path, duration,
                                                engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                      .SetEase(engine::EaseFunction(ease))
                      .OnUpdate(hold)
                      .OnComplete(land);
}

void AI::Land(bool up, Spot* spot) {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    _state = State::Move;
    PlayAt(Orvik::FX::FXType::JumpLanding, *enemy->transform());
    // The queue entry dates from before the flight, so the enemy leaves and joins again from where
    // it has landed.
    enemy->RemoveFromCharacterLayer();
    enemy->AddToCharacterLayer();
    if (spot) {
        if (spot->enemyFly.get() == enemy) spot->enemyFly = nullptr;
        // Only the end left behind is freed here. The landing end stays held until MoveToTarget
        // finds the enemy far enough from it.
        engine::Ref<class Enemy>& left = up ? spot->groundSpotEnemy : spot->upperSpotEnemy;
        if (left.get() == enemy) left = nullptr;
    }
    ClearJumpFlags();
    jumpTweener.Kill();
    jumpTweener = engine::Tween();
    // The target was chosen from the queue before the jump and may no longer be the one ahead.
    _target = nullptr;
}

// Halfway between the enemy's pelvis and the hero's head, or their positions where a bone is
// lacking, then one unit back in z and shifted by the punch's offsets. A pelvis at (4, 1, 0) and a
// head at (2, 2, 0) give (3, 1.5, -1) before the offsets. The enemy must exist.
engine::Vector3 AI::JumpPunchPoint(PunchAttack& punchAttack) {
    class Enemy* enemy = Enemy();
    engine::Transform* body = enemy->transform();
    engine::Vector3 pelvis = body->position();
    if (::Ragdoll* ragdoll = enemy->Ragdoll())
        if (::Ragdoll::Bone* bone = ragdoll->GetBone(BoneType::Pelvis); bone && bone->_transform)
            pelvis = bone->_transform->position();
    engine::Vector3 head = pelvis;
    if (Character* hero = punchAttack.character()) {
        head = hero->Position();
        if (::Ragdoll* ragdoll = hero->Ragdoll())
            if (::Ragdoll::Bone* bone = ragdoll->GetBone(BoneType::Head); bone && bone->_transform)
                head = bone->_transform->position();
    }
    return (pelvis + head) * 0.5f + engine::Vector3(0, 0, -1) + body->up() * punchAttack.jumpPunchFXOffset_Y +
           body->forward() * punchAttack.jumpPunchFXOffset_X;
}

// Knocks the enemy out of its jump and sends it back to the side it took off from. The running
// jump is dropped before the damage is dealt, and a death from that damage ends the matter there.
void AI::CancelFly(PunchAttack& punchAttack, const std::function<void()>& damageAction) {
    engine::Log::Info("CancelFly");
    class Enemy* enemy = Enemy();
    Spot* spot = ActiveSpot();
    if (spot && spot->enemyFly.get() == enemy) spot->enemyFly = nullptr;
    // The handle goes too: a jump up starts only while none is held.
    jumpTweener.Kill();
    jumpTweener = engine::Tween();
    if (damageAction) damageAction();
    if (!enemy || enemy->IsDead()) return;

    enemy->FreezeMove = true;
    // Remembered across the change of queue, because it tells where the jump began and therefore
    // which way the return path runs.
    const bool onGround = enemy->OnGround;
    enemy->RemoveFromCharacterLayer();
    enemy->AddToCharacterLayer(-enemy->Direction(), true);
    enemy->OnGround = onGround;

    engine::Ref<AI> self(this);
    engine::Ref<PunchAttack> punch(&punchAttack);
    if (Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance())
        if (Orvik::FX::FXItem* fx =
                pool->Play(Orvik::FX::FXType::JumpPunch, JumpPunchPoint(punchAttack), nullptr)) {
            engine::Ref<Orvik::FX::FXItem> item(fx);
            // It follows both bodies while it plays.
            Waiters::Lerp(
                *fx, [] { return 0.0f; },
                [self, punch, item](float) {
                    if (self && punch && item && self->Enemy())
                        item->transform()->SetPosition(self->JumpPunchPoint(*punch));
                },
                1, fx->Duration());
        }

    if (!spot || spot->FlyPoints.empty()) {
        ClearJumpFlags();
        return;
    }
    std::vector<engine::Vector3> path = getPathPoints(*activeTall, *spot);
    // A jump that began on the ground has to end there again, so the path is turned to finish at
    // its ground point. One that began on top keeps the stored order and finishes at the top.
    if (onGround) std::reverse(path.begin(), path.end());
    engine::Ref<TallObject> platform = activeTall;
    auto ease = [punch](float time, float length) {
        // The punch steers the return while it exists. At the end, or without it, plain time takes
        // over, which brings the share to 1.
        if (time >= length || !punch) return length > 0 ? engine::Clamp01(time / length) : 1.0f;
        return punch->evulateFly;
    };
    auto back = [self, platform, spot] {
        AI* ai = self.get();
        class Enemy* jumper = ai ? ai->Enemy() : nullptr;
        if (!jumper) return;
        ai->_state = State::Move;
        if (platform && spot->enemyFly.get() == jumper) spot->enemyFly = nullptr;
        PlayAt(Orvik::FX::FXType::JumpLanding, *jumper->transform());
        ai->ClearJumpFlags();
        jumper->RemoveFromCharacterLayer();
        jumper->AddToCharacterLayer();
        // The enemy now stands at this end again and must hold it, so that no other enemy lands on
        // it.
        if (platform) (jumper->OnGround ? spot->groundSpotEnemy : spot->upperSpotEnemy) = jumper;
        ai->returnTweener = engine::Tween();
    };
    // The way back lasts as long as the part already flown: a flight time of 2 broken off at a
    // quarter gives 0.5.
    returnTweener =
        engine::TransformTweens::Path(enemy->transform(), path, punchAttack.flyDuration * punchAttack.lifeFly,
                                      engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
            .SetEase(engine::EaseFunction(ease))
            .OnComplete(back)
            .OnKill([self] {
                // A return that is killed midway never reaches its completion step, so the flags
                // are cleared here too.
                if (AI* ai = self.get()) ai->ClearJumpFlags();
            });
}

// Unlike CancelFly, this sends the enemy on to the top, with the punch setting the pace. The
// effect is started before the damage, while the enemy is sure to be still there to carry it.
void AI::CancelFlyToTallObject(PunchAttack& punchAttack, const std::function<void()>& damageAction) {
    engine::Log::Info("CancelFlyToTallObject");
    if (class Enemy* enemy = Enemy())
        if (Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance())
            pool->Play(Orvik::FX::FXType::JumpPunch, JumpPunchPoint(punchAttack), enemy->transform());
    if (damageAction) damageAction();
    // A knock that kills leaves a body to fall, not to jump.
    if (class Enemy* enemy = Enemy(); !enemy || enemy->IsDead()) return;
    JumpToTallObject(&punchAttack);
}

void AI::CancelFlyToGround(PunchAttack& punchAttack, const std::function<void()>& damageAction) {
    engine::Log::Info("CancelFlyToGround");
    if (class Enemy* enemy = Enemy())
        if (Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance())
            pool->Play(Orvik::FX::FXType::JumpPunch, JumpPunchPoint(punchAttack), enemy->transform());
    if (damageAction) damageAction();
    // The damage may have killed the enemy, so it is looked up again before the jump down.
    if (class Enemy* enemy = Enemy(); !enemy || enemy->IsDead()) return;
    JumpToGround(&punchAttack);
}

Character* AI::LevelHero() {
    class Enemy* enemy = Enemy();
    Location* location = enemy ? enemy->GetLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

void AI::RunFrame(float animateVelocity) {
    class Enemy* enemy = Enemy();
    if (!enemy || enemy->IsDead()) return;
    // A negative animateVelocity leaves the animator's Velocity parameter alone.
    if (engine::Animator* animator = enemy->Animator(); animator && animateVelocity >= 0)
        animator->SetFloat("Velocity", engine::Magnitude(enemy->SmoothVelocity()) * animateVelocity);
    LookAlongDirection();
    // Step decides whether spacing applies this frame. A rate of 20 closes about a third of the
    // gap in a frame of 0.02 seconds.
    if (Step()) UpdatePosition(20);
}

// Keeps closing in while the delay runs. The timer is tested before it is advanced: with a delay
// of 1 and frames of 0.4, the fourth call changes the state. The enemy must exist.
void AI::CreepingCooldown() {
    class Enemy* enemy = Enemy();
    MoveToTarget(0.01f);
    if (_timer > enemy->DelayAttack().Value()) {
        _timer = 0;
        _state = State::FindTarget;
    } else {
        _timer += enemy->DeltaTime();
    }
}

// The wait before the first attack, spent walking. The caller chooses which clock drives it
// through frameTime.
void AI::CreepingFirstWait(float frameTime) {
    if (_timer > Enemy()->FirstDelayAttack().Value()) {
        _state = State::Move;
        _isFirstAttackDone = true;
        _timer = 0;
    } else {
        MoveToTarget(0.001f);
        _timer += frameTime;
    }
}

void AI::LookAlongDirection() {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    const engine::Vector3 facing = enemy->Direction();
    // A zero direction has no rotation to look along.
    if (facing.x == 0 && facing.y == 0 && facing.z == 0) return;
    enemy->transform()->SetRotation(engine::LookRotation(facing));
}

// Walks without asking about targets, borders or spots, so the caller has to decide when to stop.
void AI::WalkAlongDirection() {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    LookAlongDirection();
    enemy->transform()->Translate(enemy->Direction() * enemy->DeltaTime() * enemy->Speed().Value(),
                                  engine::Space::World);
}

// Attack speed stretches time: a frame of 0.02 at speed 1.5 counts as 0.03.
float AI::AttackDeltaTime() {
    class Enemy* enemy = Enemy();
    return enemy ? enemy->DeltaTime() * enemy->SpeedAttack().Value() : 0;
}

// The same wait as CreepingCooldown, but on the spot.
void AI::StandingCooldown() {
    class Enemy* enemy = Enemy();
    if (_timer > enemy->DelayAttack().Value()) {
        _state = State::FindTarget;
        _timer = 0;
    } else {
        _timer += enemy->DeltaTime();
    }
}

void AI::StandingFirstWait(bool restartIdle) {
    class Enemy* enemy = Enemy();
    if (_timer > enemy->FirstDelayAttack().Value()) {
        _state = State::Move;
        _isFirstAttackDone = true;
        if (engine::Animator* animator = enemy->Animator(); animator && restartIdle)
            animator->Play("State", 0, 0);
        _timer = 0;
    } else {
        // Counts the engine's frame time, not the enemy's own DeltaTime that StandingCooldown
        // uses.
        _timer += static_cast<float>(engine::Time::deltaTime());
    }
}

bool AI::HitTarget(float reach) {
    class Enemy* enemy = Enemy();
    ITarget* target = _target.get();
    auto* damageable = dynamic_cast<IDamageable*>(target);
    if (!enemy || !damageable) return false;
    // The enemy's radius shortens the reach: 2 with a radius of 0.5 hits below a distance of 1.5,
    // and exactly 1.5 misses.
    if (!(enemy->DistanceTo(target) < reach - enemy->Radius())) return false;
    damageable->AddDamage(enemy->Damage().Value(), enemy, AttackType::NORMAL, true, true);
    return true;
}

// The range is filed under this game object, which is how RemoveTossForbidden finds it again.
void AI::SetTossForbidden(float min, float max) {
    if (Character* hero = LevelHero()) hero->SetTossForbidden(*gameObject(), min, max);
}

// Covers the stretch from the enemy towards its target. At x = 5 with length 3 that is 2 to 5 for
// a target on the left, and 5 to 8 for one on the right or level with it.
void AI::SetTossForbiddenTowardsTarget(float length) {
    class Enemy* enemy = Enemy();
    ITarget* target = _target.get();
    if (!enemy || !target) return;
    const float x = enemy->Position().x;
    if (target->Position().x < x)
        SetTossForbidden(x - length, x);
    else
        SetTossForbidden(x, x + length);
}

void AI::RemoveTossForbidden() {
    if (Character* hero = LevelHero()) hero->RemoveTossForbidden(*gameObject());
}

bool AI::TargetIsHero() const {
    ITarget* target = _target.get();
    return target && target->AsCharacter();
}

bool AI::HasLiveTarget() const {
    ITarget* target = _target.get();
    return target && !target->IsDead();
}

}  // namespace Orvik::RuntimeFlow
