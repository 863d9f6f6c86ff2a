/*
 * Carries a street prop from lying on the ground to its destruction. While it lies there it offers
 * itself to a hero in reach; a toss moves it along two curves until it meets an enemy, the ground
 * or the end of its flight time. A hit deals damage by prop type and hands the prop to physics,
 * and once on the ground it waits and is destroyed. A tornado takes another path: a routine moves
 * the prop until DropBody releases it to crash. Update drives the resting, flying and landed
 * states; triggers, collisions and routines do the rest.
 */
#include "game/combat/tossable_object.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/combat/fx_pool.h"
#include "game/combat/interactive_group.h"
#include "game/combat/toss_attack.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/data/table_enemies.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

float GameDeltaTime() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime());
}

// Null both without a hero and when the hero's toss attack is of another type, so callers test the
// result or fall back to defaults.
TossAttack* TossOf(const Character* hero) {
    return hero ? dynamic_cast<TossAttack*>(hero->tossAttack.get()) : nullptr;
}

}  // namespace

void TossableObject::Reflect(engine::Fields& f) {
    f("typeToss", typeToss);
    f("xCurve", xCurve);
    f("xDistance", xDistance);
    f("yCurve", yCurve);
    f("flyTime", flyTime);
    f("crushFX", crushFX);
    f("rotateDirVec", rotateDirVec);
    f("damageModifier", damageModifier);
    f("comboAttackIndex", comboAttackIndex);
    f("destroyFX", destroyFX);
    f("timeToDestroyOnGround", timeToDestroyOnGround);
    f("rb", rb);
    f("collid", collid);
    f("visual", visual);
    f("kickSoundName", kickSoundName);
    f("hitSoundName", hitSoundName);
    f("fxes", fxes);
    if (engine::ReadContext* ctx = f.reading(); ctx && yCurve.length() == 0)
        ctx->FailAt("yCurve", "a prop's yCurve needs at least one key: its first key is the start height");
}

Character* TossableObject::CurrentHero() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* level = runtime ? runtime->CurrentLocation() : nullptr;
    return level ? level->Character() : nullptr;
}

void TossableObject::Start() {
    state = State::OnGround;
    const float x = transform()->position().x;
    if (engine::MeshRenderer* renderer = visual.get()) {
        const engine::Bounds bounds = renderer->bounds();
        addedPosY = bounds.extents.y;
        margins = {x - bounds.extents.x, x + bounds.extents.x};
    } else {
        margins = {x, x};
    }
    // The solid collider stays off until an enemy is hit or a tornado drops the prop.
    if (engine::Collider* solid = collid.get()) solid->SetEnabled(false);
    engine::Transform* parent = transform()->parent();
    owner = parent ? parent->gameObject()->GetComponent<InteractiveGroup>() : nullptr;
}

void TossableObject::Update() {
    switch (state) {
        case State::OnGround:
            // A true result implies that a hero exists, so the pointer needs no test. The call
            // repeats every frame while the hero stays in reach.
            if (IsCharacterInRange()) {
                Character* hero = CurrentHero();
                character = hero;
                hero->AddTossable(this);
            }
            break;
        case State::FallOnGround:
            GroundStep();
            break;
        case State::Tossed:
            FlightStep();
            break;
        default:
            break;
    }
}

// Also sets `attackDirectionPossible`: 1 at the left edge, -1 at the right, 0 out of reach. With a
// left margin of 9.5 and `leftPickOffset` {1, 0.2}, a hero between 8.5 and 9.7 gets 1. The right
// edge is tested last, so it wins where the two zones overlap.
bool TossableObject::IsCharacterInRange() {
    attackDirectionPossible = 0;
    Character* hero = CurrentHero();
    const TossAttack* toss = TossOf(hero);
    if (!hero || !toss) return false;
    const float h = hero->transform()->position().x;
    const float left = margins.x;
    const float right = margins.y;
    if (left - toss->leftPickOffset.x <= h && h <= left + toss->leftPickOffset.y) attackDirectionPossible = 1;
    if (right - toss->rightPickOffset.x <= h && h <= right + toss->rightPickOffset.y)
        attackDirectionPossible = -1;
    return attackDirectionPossible != 0;
}

// Distance is taken without its sign, so enemies on either side of the prop count, whatever the
// throw's direction. With `tossDistance` {1, 6} an enemy 4 away counts and one 0.5 away does not.
bool TossableObject::HasEnemiesInTossRange(const std::vector<std::shared_ptr<Character::Layer>>& layers,
                                           const TossAttack& tossAttack) const {
    const float p = transform()->position().x;
    for (const auto& layer : layers) {
        if (!layer) continue;
        for (const auto& ref : layer->enemies) {
            const Enemy* enemy = ref.get();
            if (!enemy || enemy->IsDead()) continue;
            const float d = std::abs(p - enemy->transform()->position().x);
            if (tossAttack.tossDistance.x <= d && d <= tossAttack.tossDistance.y) return true;
        }
    }
    return false;
}

// Searches all enemies of the level, not just those in given layers. An enemy exactly at
// `tossDistance.x` counts both here and in the range test, since both include the limit.
bool TossableObject::HasEnemiesInBlindSpot(const TossAttack& tossAttack) const {
    ::Runtime* runtime = ::Runtime::Instance();
    const Location* level = runtime ? runtime->CurrentLocation() : nullptr;
    if (!level) return false;
    const float p = transform()->position().x;
    for (const auto& ref : level->Enemies()) {
        const Enemy* enemy = ref.get();
        if (!enemy || enemy->IsDead()) continue;
        if (std::abs(p - enemy->transform()->position().x) <= tossAttack.tossDistance.x) return true;
    }
    return false;
}

void TossableObject::Toss(Character* hero, Eye::FocusTweener* focus) {
    focusTweener = focus;
    _focusEye = focus ? Eye::Instance() : nullptr;
    if (InteractiveGroup* group = owner.get()) group->RemoveTossable(this);
    character = hero;
    // Out of the group: a chunk going back to the pool must not take a flying prop with it.
    transform()->SetParent(nullptr, true);
    const engine::Vector3 heroPosition = hero ? hero->transform()->position() : transform()->position();
    // Height and depth come from the hero, so the prop flies in the hero's plane wherever it was
    // lying; only x is its own.
    startTossPos = {transform()->position().x, heroPosition.y + 0.5f, heroPosition.z};
    // Only a negative look direction throws left; zero goes right.
    tossDirection = hero && hero->DirectionLook().x < 0 ? -1.0f : 1.0f;
    // Replaces the first key's height with the real start height, so the flight does not begin
    // with a jump to the authored one. Later keys keep their heights.
    if (yCurve.length() > 0) yCurve.MoveKey(0, {yCurve[0].time, startTossPos.y, 0, 0});
    PlaySound(kickSoundName);
    state = State::Tossed;
}

void TossableObject::FlightStep() {
    // Flight time ran out without a hit. The counter is reset because GroundStep uses the same
    // one; a `flyTime` of zero also ends here, before it could be a divisor.
    if (passedFlyTime >= flyTime) {
        passedFlyTime = 0;
        state = State::FallOnGround;
        Break();
        return;
    }
    // `xCurve` runs over normalised time, `yCurve` over seconds. From x 10 with `xDistance` 6, a
    // curve value of 0.5 and direction -1, the prop is at 7.
    const float x = startTossPos.x + xCurve.Evaluate(passedFlyTime / flyTime) * xDistance * tossDirection;
    const float y = yCurve.Evaluate(passedFlyTime) + addedPosY;
    // Per frame, not per second.
    transform()->Rotate(tossDirection > 0 ? rotateDirVec : -rotateDirVec, engine::Space::World);
    transform()->SetPosition({x, y, startTossPos.z});
    passedFlyTime += GameDeltaTime();
}

void TossableObject::GroundStep() {
    // Tested before the division below, so a wait of zero destroys the prop without dividing by
    // it.
    if (passedFlyTime >= timeToDestroyOnGround) {
        engine::Destroy(gameObject());
        return;
    }
    // Props without a destroy effect dissolve instead: 0.5 s into a wait of 2 s the value is 0.25.
    if (!destroyFX)
        if (engine::MeshRenderer* renderer = visual.get())
            renderer->material()->SetFloat("_DissolveValue", passedFlyTime / timeToDestroyOnGround);
    passedFlyTime += GameDeltaTime();
}

// Swaps the visible prop for its destroy effect. Without an effect it does nothing, which leaves
// the visual in place for GroundStep to dissolve. The visual must sit on a child object, since its
// whole game object is destroyed while this one still has work to do.
void TossableObject::Break() {
    engine::ParticleSystem* effect = destroyFX.get();
    if (!effect) return;
    if (engine::MeshRenderer* renderer = visual.get()) engine::Destroy(renderer->gameObject());
    effect->Play(true);
}

void TossableObject::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Only the first living enemy is hit: the state leaves Tossed at the end of this branch, so
    // later contacts skip it.
    if (state == State::Tossed) {
        Enemy* enemy = other->GetComponentInParent<Enemy>();
        if (enemy && !enemy->IsDead()) {
            Break();
            // Damage may destroy the enemy, so it is followed through a reference; one that has
            // become null counts as a kill for the meter below.
            engine::Ref<Enemy> touched = enemy;
            switch (typeToss) {
                case TypeToss::Standard:
                    Damage(enemy);
                    break;
                case TypeToss::Explosive:
                    DamageExp(enemy);
                    break;
                case TypeToss::Big:
                    DamageBig(enemy);
                    break;
            }
            // From here physics moves the prop: FlightStep no longer runs, and the body and its
            // solid collider take over.
            if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(false);
            if (engine::Collider* solid = collid.get()) solid->SetEnabled(true);
            PlayPunchFX(other->transform()->position(), {tossDirection, 0, 0});
            if (Character* hero = character.get()) {
                if (AbilityComboCounter* counter = hero->abilityComboCounter.get())
                    counter->SetCurrentHitsCount(counter->CurrentHitsCount() + 1);
                if (SuperPunchMeter* meter = hero->superPunchMeter())
                    meter->UpdateMeter(false, false, !touched || touched->IsDead());
            }
            PlaySound(hitSoundName);
            state = State::Falling;
            // Nothing may catch it on the way down; it must not fall for ever.
            StartRoutine(DestroyAfter(kFallTimeout, true));
            return;
        }
    }
    // Ground contact matters only in flight or on the way down, so a resting prop or one in a
    // tornado ignores it.
    if (state != State::Tossed && state != State::Falling) return;
    if (other->gameObject()->layer() == engine::LayerMask::NameToLayer("Ground")) state = State::FallOnGround;
}

void TossableObject::OnCollisionEnter(const engine::Collision&) {
    // Callbacks exist only after DropBody. Testing for them first keeps an earlier collision from
    // using up `crashed`, which limits the crash to one.
    if (onCollisionEnter.empty() || crashed) return;
    crashed = true;
    for (const auto& callback : onCollisionEnter) callback();
}

float TossableObject::BaseDamage(Character& hero) const {
    using Orvik::Data::DamageData;
    DamageData::ItemID id = DamageData::ItemID::TOSS;
    if (!hero.Combos().empty()) {
        const auto& combo = hero.CurrentCombo();
        // A combo shorter than the index gives its last attack.
        if (!combo.empty()) {
            // Negative indexes are raised to 0 before the cast, which would otherwise make them
            // huge. In a combo of three attacks, index 5 gives the attack at 2 and index -1 the
            // one at 0.
            const size_t index =
                std::clamp<size_t>(static_cast<size_t>(std::max(comboAttackIndex, 0)), 0, combo.size() - 1);
            if (const Attack* attack = combo[index].get()) id = attack->attackID;
        }
    }
    return Orvik::Data::DB::Instance()->damage()->GetBaseDamage(id, hero.Abilities()) * damageModifier;
}

// Without a hero the hit still registers, with zero damage.
void TossableObject::Hit(Enemy& enemy, IAttacker* attacker, Character* hero) {
    const float damage = hero ? BaseDamage(*hero) : 0;
    enemy.AddDamage(damage, attacker, AttackType::NORMAL, true, true);
}

// Must follow Hit, because it branches on whether the enemy survived. A dead one is thrown with
// the force and bone of its own record; a living one is pushed and its damage animation restarts.
void TossableObject::Knock(Enemy& enemy) {
    const engine::Vector2Int k{tossDirection > 0 ? 1 : -1, 0};
    if (enemy.IsDead()) {
        const auto& record = Orvik::Data::DB::Instance()->enemies()->GetItem(enemy.Key());
        enemy.AddForce(k, record.force, record.bone, this);
        return;
    }
    enemy.AddPushTween(k, 0.5f, this, 0.2f, 0);
    if (engine::Animator* animator = enemy.Animator()) animator->Play("Damage", 0, 0);
}

void TossableObject::Damage(Enemy* enemy) {
    if (!enemy) return;
    // The hit can destroy the enemy, and the raw pointer would not show it.
    engine::Ref<Enemy> alive = enemy;
    Hit(*enemy, this, character.get());
    if (alive) Knock(*enemy);
}

void TossableObject::DamageExp(Enemy* enemy) {
    Character* hero = CurrentHero();
    if (!hero) return;
    const TossAttack* toss = TossOf(hero);
    const float distance = toss ? toss->tossableUpgradeSettings._explosiveEffectDistance : 3.0f;
    // Targets are gathered before any is hit, so a death that changes the layers' lists cannot
    // disturb the loop. Each enemy is kept once, even if it stands in several layers.
    std::vector<engine::Ref<Enemy>> caught;
    const auto add = [&caught](Enemy* e) {
        if (e && std::find(caught.begin(), caught.end(), e) == caught.end()) caught.emplace_back(e);
    };
    for (const auto& layer : hero->Layers())
        if (layer)
            for (const auto& ref : layer->enemies) add(ref.get());
    // The touched enemy takes the blast even when it is in none of the hero's layers.
    add(enemy);
    const float p = transform()->position().x;
    for (const auto& ref : caught) {
        Enemy* target = ref.get();
        if (!target || target->IsDead()) continue;
        const float x = target->transform()->position().x;
        // The limits are exclusive: at x 10 with distance 3, enemies strictly between 7 and 13 are
        // hit. The touched enemy has to pass this test too.
        if (!(p - distance < x && x < p + distance)) continue;
        // The blast names the hero as attacker, where the other two toss types name the prop.
        Hit(*target, hero, hero);
        if (ref) Knock(*target);
    }
}

void TossableObject::DamageBig(Enemy* enemy) {
    if (!enemy) return;
    engine::Ref<Enemy> alive = enemy;
    Hit(*enemy, this, character.get());
    if (!alive) return;
    // A killed enemy gets the usual knock; only a survivor goes through the ragdoll and back to
    // animation.
    if (enemy->IsDead()) {
        Knock(*enemy);
        return;
    }
    if (Eye::FocusTweener* focus = Focus()) focus->_useSlowmotionPhysics = false;
    const TossAttack* toss = TossOf(character.get());
    const TossableUpgradeSettings settings = toss ? toss->tossableUpgradeSettings : TossableUpgradeSettings{};
    // Pushes away from the prop: with the prop at 10 and the enemy at 11 the sign is 1. Equal
    // positions give -1.
    const float away = transform()->position().x < enemy->transform()->position().x ? 1.0f : -1.0f;
    enemy->TransitionToRagdoll(engine::Vector3(1, 0, 0) * settings._bigPhysicForce * away);
    enemy->TransitionToAnimation(settings._bigTimeWait);
}

void TossableObject::PlayPunchFX(engine::Vector3 position, engine::Vector3 direction) {
    if (fxes.empty()) return;
    // The integer range excludes its top, so the size is a valid bound; the early return rules out
    // an empty list.
    const Orvik::FX::FXType type =
        fxes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fxes.size())))];
    Orvik::FX::FXPool::Instance()->Play(type, position, engine::LookRotation(direction, engine::Vector3Up));
}

void TossableObject::PlaySound(const std::string& name) const {
    // An unknown sound group is skipped silently, as is an empty name.
    if (name.empty() || !engine::AudioManager::SoundGroupExists(name)) return;
    ::Runtime* runtime = ::Runtime::Instance();
    if (runtime && runtime->IsMuteRuntimeSound()) return;
    engine::AudioManager::PlaySound(name);
}

// The new state stops Update from moving the prop or offering it again, and leaving the hero's
// list keeps it from being picked for a throw. The routine is kept so that DropBody can stop it.
void TossableObject::Fly(AbilityTornado*, engine::Vector3 center, float risingTime,
                         FlyingBodyTrajectory data) {
    engine::Log::Info("I am " + gameObject()->name() + ", and i am flying!");
    state = State::InTornado;
    FlyingRoutine = StartRoutine(FlyingBodyRoutine(center, risingTime, data));
    if (Character* hero = character.get()) hero->RemoveTossable(this);
}

// Lifts the prop for `risingTime` seconds, then keeps it circling until the routine is stopped.
// Each axis gets a random spin, stored because DropBody passes it on to the body.
engine::Routine TossableObject::FlyingBodyRoutine(engine::Vector3 center, float risingTime,
                                                  FlyingBodyTrajectory data) {
    const float spin = data.selfRotationSpeed;
    rotationVelocity = engine::Vector3(engine::Random::Range(-spin, spin), engine::Random::Range(-spin, spin),
                                       engine::Random::Range(-spin, spin));
    float timer = 0;
    while (timer < risingTime) {
        const float dt = static_cast<float>(engine::Time::deltaTime());
        timer += dt;
        // Spin grows with the rise: 0.5 s into a rise of 2 s it is a quarter of the full rate. The
        // height steps add up to about 1 over the rise. A `risingTime` of zero skips this loop and
        // so the division.
        OrbitStep(data, center, rotationVelocity * std::min(timer / risingTime, 1.0f), dt, dt / risingTime);
        co_await engine::NextFrame();
    }
    while (engine::Application::isPlaying()) {
        const float dt = static_cast<float>(engine::Time::deltaTime());
        OrbitStep(data, center, rotationVelocity, dt, dt);
        co_await engine::NextFrame();
    }
}

void TossableObject::OrbitStep(const FlyingBodyTrajectory& data, engine::Vector3 center, engine::Vector3 spin,
                               float delta, float heightDelta) {
    const engine::Vector3 position = transform()->position();
    const engine::Vector3 next = data.GetTrajectory(position, center, delta, heightDelta);
    // Speed is derived from the distance moved, 0.1 units in 0.02 s giving 5 per second, so that
    // DropBody can release the prop with the motion it had. A frame of zero length keeps the last
    // value.
    if (delta > 0) flyVelocity = (next - position) / delta;
    transform()->SetPosition(next);
    transform()->Rotate(spin * delta, engine::Space::Self);
}

void TossableObject::DropBody() {
    // Stopped first, or the routine would go on setting the position against the physics.
    StopRoutine(FlyingRoutine);
    if (engine::Rigidbody* body = rb.get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(flyVelocity);
        body->SetAngularVelocity(rotationVelocity);
    }
    if (engine::Collider* solid = collid.get()) {
        solid->SetEnabled(true);
        // A trigger would pass through things and never raise the collision that the crash waits
        // for.
        solid->SetIsTrigger(false);
    }
    // The callback holds a reference, not a plain pointer, so it can tell when the prop is already
    // gone.
    engine::Ref<TossableObject> self = this;
    onCollisionEnter.push_back([self] {
        TossableObject* prop = self.get();
        if (!prop) return;
        ::Runtime* runtime = ::Runtime::Instance();
        engine::Transform* parent = runtime ? runtime->transform() : nullptr;
        // The effect hangs on the runtime's transform, not on the prop, which is destroyed right
        // after.
        Orvik::FX::FXPool::Instance()->Play(prop->crushFX, prop->transform()->position(),
                                            engine::QuaternionIdentity, parent);
        engine::Destroy(prop->gameObject());
    });
    // Removes a prop that never collides with anything.
    StartRoutine(DestroyAfter(kFallTimeout, false));
}

engine::Routine TossableObject::DestroyAfter(float seconds, bool unlessLanded) {
    co_await engine::Seconds(seconds);
    // A prop that has landed is left to GroundStep, which destroys it after its own wait.
    if (unlessLanded && state == State::FallOnGround) co_return;
    engine::Destroy(gameObject());
}

}  // namespace Orvik::RuntimeFlow
