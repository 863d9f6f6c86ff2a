/*
 * Moves a beam's point of impact along two curves relative to the hero and damages the enemies it
 * passes. OnAdd seizes the hero and starts LaunchRoutine, which runs the rise, the fire phase, the
 * landing and the removal in that order. While firing, the routine turns the head, asks the flare
 * for its next place and stretches the trace to it, and the flare's own Update does the hitting.
 * SetPosition may hand back another flare or null, and the routine must go on with that result.
 * After each wait the routine checks that ability and hero still exist.
 */
#include "game/abilities/superpowers/ability_laser_eyes.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

// LaunchRoutine starts only the rise by name; the fire and landing names serve to look up the clip
// lengths for the speed requests.
constexpr const char* kRise = "LaserEyes_Rise";
constexpr const char* kFire = "LaserEyes_Fire";
constexpr const char* kLanding = "LaserEyes_Landing";
// The speed requests and the release in OnRemove have to use the same key, or the release would
// not match them.
constexpr const char* kSpeedKey = "LaserEyes";
// Heights differ by this much plus the spans' own when a raised hero aims down.
constexpr float kHeightBase = 6;

// Null for a missing hero as well as for a hero without a location, so callers test one result.
World* HeroWorld(Character* hero) {
    Location* location = hero ? hero->GetLocation() : nullptr;
    return location ? location->World() : nullptr;
}

void SetSpeed(Character& hero, float clip, float time) {
    SuperpowerSteps::SpeedRequest(hero, kSpeedKey, clip, time);
}

}  // namespace

// --- the flare ----------------------------------------------------------------------------------

void AbilityLaserEyes_Flare::Init(float damageRoll, engine::Transform* followed, engine::Transform* headBone,
                                  AbilityLaserEyes* superpower, std::optional<bool> ground) {
    damage = damageRoll;
    follow = followed;
    head = headBone;
    data = superpower;
    onGround = ground;
    Character* hero = superpower ? superpower->_character.get() : nullptr;
    World* world = HeroWorld(hero);
    // The hero's span is looked up once, when the flare is made; SetPosition keeps measuring from
    // it even if the hero's x changes later.
    followVerticalDomain = world && followed ? world->GetVerticalDomain(followed->position().x) : nullptr;
}

// Compares the kind of span below (ground or raised) with the kind this flare was made for. Only a
// matching flare gets the height correction at the end; a mismatch is settled earlier, by the span
// the hero stands on.
AbilityLaserEyes_Flare* AbilityLaserEyes_Flare::SetPosition(AbilityLaserEyes& ability, float lifetime) {
    engine::Transform* hero = follow.get();
    if (!hero) return nullptr;
    const float a = ability.xOffsetMultiply * ability.HorizontalPath.Evaluate(lifetime);
    const float b = ability.zOffsetMultiply * ability.VerticalPath.Evaluate(lifetime);
    // Without a span (a left bound has none) the height is 0 and nothing is hit there.
    const float fh = followVerticalDomain ? followVerticalDomain->height : 0;
    const engine::Vector3 p = hero->position() + engine::Vector3Right * a;
    World* world = HeroWorld(ability._character.get());
    nhVerticalDomain = world ? world->GetVerticalDomain(p.x) : nullptr;
    // A missing span counts as ground, so a ground flare carries on over a gap instead of ending.
    const bool spanGround = nhVerticalDomain ? nhVerticalDomain->IsGround : true;
    const float spanHeight = nhVerticalDomain ? nhVerticalDomain->height : 0;
    if (onGround && *onGround != spanGround) {
        const bool heroOnGround = followVerticalDomain ? followVerticalDomain->IsGround : true;
        if (heroOnGround) {
            transform()->SetPosition(p + engine::Vector3Forward * b);
            // A raised span ahead ends the beam.
            return a > 0 ? nullptr : this;
        }
        // For a raised hero the replacement is made for the opposite kind, which is the kind just
        // found, so placing it at the same time does not swap again. This flare is not moved, and
        // the caller destroys it.
        engine::Transform* made = ability.RunFlare(head.get(), !*onGround);
        return made ? made->GetComponent<AbilityLaserEyes_Flare>() : nullptr;
    }
    // A flare made without a kind takes that of the first span it is placed over and keeps it.
    if (!onGround) onGround = spanGround;
    // Aiming down from a raised span stretches the reach: from height 6 to a span at 0 the factor
    // is (6 + 6) / (0 + 6) = 2, so an offset of 3 lands 6 away. Towards a span of equal or greater
    // height it stays 1.
    const float k = fh > spanHeight ? (fh + kHeightBase) / (spanHeight + kHeightBase) : 1;
    // Swaps the height of the hero's span for that of the span below: a hero at y 7 on a span of
    // 6, aiming at one of 0, puts the flare at y 1.
    transform()->SetPosition(hero->position() + engine::Vector3Right * (a * k) + engine::Vector3Forward * b -
                             engine::Vector3Up * fh + engine::Vector3Up * spanHeight);
    return this;
}

// Compares x alone, so all queue layers of the span are hit alike, whatever their depth. The span
// is the one SetPosition stored last; before the first placement it is null and nothing is hit.
void AbilityLaserEyes_Flare::Update() {
    AbilityLaserEyes* superpower = data.get();
    if (!nhVerticalDomain || !superpower || destroyed_) return;
    const float x = transform()->position().x;
    for (const auto& layer : nhVerticalDomain->_layers) {
        if (!layer) continue;
        auto& enemies = layer->enemies;
        for (long i = 0; i < static_cast<long>(enemies.size()); ++i) {
            Enemy* enemy = enemies[i].get();
            if (!enemy) continue;
            // The list belongs to this flare, so an enemy within hitOffset for several frames is
            // damaged once; a replacement flare starts with an empty list.
            if (std::any_of(_affectedEnemies.begin(), _affectedEnemies.end(),
                            [enemy](const engine::Ref<Enemy>& hit) { return hit.get() == enemy; }))
                continue;
            if (std::abs(enemy->transform()->position().x - x) >= superpower->hitOffset) continue;
            _affectedEnemies.emplace_back(enemy);
            // Taken before the damage to tell whether a kill shortened the queue. If index 2 of 5
            // leaves, the old index 3 slides to 2, and stepping i back to 1 lets the loop's
            // increment land on it. The index is signed because it can reach -1.
            const size_t before = enemies.size();
            enemy->AddDamage(damage, this, AttackType::NORMAL, true, true);
            if (!enemy->IsDead()) continue;
            // Sorting the pair lets the asset give its bounds in either order.
            const float lo = std::min(superpower->MinMaxForce.x, superpower->MinMaxForce.y);
            const float hi = std::max(superpower->MinMaxForce.x, superpower->MinMaxForce.y);
            enemy->AddForce(superpower->ForceDirection, engine::Random::Range(lo, hi), BoneType::Body, this);
            // The dead enemy left the queue.
            if (enemies.size() < before) --i;
        }
    }
}

// A second call returns at once, and the flag also stops Update from hitting for as long as the
// object still exists.
void AbilityLaserEyes_Flare::DestroyFlare() {
    if (destroyed_) return;
    destroyed_ = true;
    for (const auto& ref : DisableLoop)
        if (engine::ParticleSystem* ps = ref.get()) ps->main().loop = false;
    for (const auto& ref : Stop)
        if (engine::ParticleSystem* ps = ref.get()) ps->Stop(true);
    for (const auto& ref : DestroyByDelay)
        if (engine::GameObject* object = ref.get()) engine::Destroy(object, DestroyDelay);
    // Its children live out their delay where they are.
    std::vector<engine::Transform*> children;
    // Collected first, because detaching a child changes the list the index runs over.
    for (size_t i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->GetChild(i));
    for (engine::Transform* child : children) child->SetParent(nullptr, true);
    engine::Destroy(gameObject());
}

// --- the superpower -----------------------------------------------------------------------------

void AbilityLaserEyes::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("HeadRotationForce", HeadRotationForce);
    f("headBoneRotation", headBoneRotation);
    f("traceRotation", traceRotation);
    f("traceScaling", traceScaling);
    f("traceOffset", traceOffset);
    f("risingTime", risingTime);
    f("fireTime", fireTime);
    f("landingDelay", landingDelay);
    f("landingTime", landingTime);
    f("HorizontalPath", HorizontalPath);
    f("VerticalPath", VerticalPath);
    f("xOffsetMultiply", xOffsetMultiply);
    f("zOffsetMultiply", zOffsetMultiply);
    f("CamRiseDuration", CamRiseDuration);
    f("CamLandingDuration", CamLandingDuration);
    f("CamOffsetBack", CamOffsetBack);
    f("CamOffsetUp", CamOffsetUp);
    f("damageMultiply", damageMultiply);
    f("hitOffset", hitOffset);
    f("_laserFlare", _laserFlare);
    f("_laserTrace", _laserTrace);
    f("ForceDirection", ForceDirection);
    f("MinMaxForce", MinMaxForce);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    // The templates are checked in a deferred step instead of in the middle of reading, and
    // without a read context the check is skipped.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_laserFlare) ctx->FailAt("_laserFlare", "Laser Eyes needs its flare template");
            if (!_laserTrace) ctx->FailAt("_laserTrace", "Laser Eyes needs its trace template");
        });
}

engine::Transform* AbilityLaserEyes::transform() const {
    Character* hero = _character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilityLaserEyes::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    // Stored before the routine starts, since LaunchRoutine takes the hero from here and ends at
    // once without one.
    _character = &character;
    SuperpowerSteps::Seize(character);
    riseLength = SuperpowerSteps::ClipLength(character, kRise);
    fireLength = SuperpowerSteps::ClipLength(character, kFire);
    landingLength = SuperpowerSteps::ClipLength(character, kLanding);
    character.StartRoutine(LaunchRoutine(this));
    hpBarFollow = character.StartRoutine(character.HPBarFollow());
    Busy = true;
}

// Serves both the first flare and the replacements SetPosition asks for. The new flare is not
// placed here, so the caller has to call SetPosition on it. Null, for want of a hero or template,
// means no beam.
engine::Transform* AbilityLaserEyes::RunFlare(engine::Transform* head, std::optional<bool> onGround) {
    Character* hero = _character.get();
    if (!hero || !_laserFlare) return nullptr;
    const float damage = SuperpowerSteps::PunchDamage(*hero, damageMultiply);
    Runtime* runtime = Runtime::Instance();
    auto* flare = engine::Instantiate(_laserFlare.get(), runtime ? runtime->transform() : nullptr, true);
    flare->Init(damage, hero->transform(), head, this, onGround);
    if (engine::AudioManager::SoundGroupExists("laser")) engine::AudioManager::PlaySound("laser");
    return flare->transform();
}

void AbilityLaserEyes::PlaceTrace(engine::Transform* head, engine::Transform* flare) {
    engine::Transform* t = trace.get();
    if (!t || !head || !flare) return;
    // The up direction comes from the head's parent, so the head's own turning does not roll the
    // trace.
    const engine::Vector3 up = head->parent() ? head->parent()->up() : engine::Vector3Up;
    const engine::Vector3 along = flare->position() - head->position();
    const engine::Quaternion d = engine::LookRotation(along, up);
    t->SetPosition(head->position() + d * traceOffset);
    t->SetRotation(d * engine::Euler(traceRotation));
    // The scale grows with the beam's length: traceScaling (0, 0, 0.5) at a distance of 4 gives
    // (1, 1, 3).
    t->SetLocalScale(engine::Vector3(1, 1, 1) + traceScaling * engine::Magnitude(along));
}

// The raw hero pointer is kept across waits and is valid only because heroRef is tested after each
// one; a new wait needs the same test.
engine::Routine AbilityLaserEyes::LaunchRoutine(engine::Ref<AbilityLaserEyes> self) {
    Character* hero = _character.get();
    if (!hero) co_return;
    engine::Ref<Character> heroRef = hero;
    if (engine::Animator* animator = hero->Animator()) animator->Play(kRise, 0, 0);
    SetSpeed(*hero, riseLength, risingTime);
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, -CamOffsetBack, CamOffsetUp, CamRiseDuration);
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    co_await engine::Seconds(risingTime);
    if (!self || !heroRef) co_return;

    Runtime* runtime = Runtime::Instance();
    if (_laserTrace) {
        engine::GameObject* made =
            engine::Instantiate(_laserTrace.get(), runtime ? runtime->transform() : nullptr, true);
        trace = made->transform();
    }
    ::Ragdoll* ragdoll = hero->Ragdoll();
    Ragdoll::Bone* headBone = ragdoll ? ragdoll->GetBone(BoneType::Head) : nullptr;
    // Without a head bone the beam starts from the hero's own transform.
    engine::Ref<engine::Transform> head = headBone ? headBone->Transform() : hero->transform();
    std::optional<bool> ground;
    if (hero->OnGround) ground = true;
    engine::Ref<AbilityLaserEyes_Flare> flare;
    if (engine::Transform* made = RunFlare(head.get(), ground))
        flare = made->GetComponent<AbilityLaserEyes_Flare>();
    SetSpeed(*hero, fireLength, fireTime);
    const double launched = engine::Time::realtimeSinceStartup();
    // landingDelay is waited out after the beam, so it is taken off here: the defaults 1 and 0.1
    // leave a sweep of 0.9 seconds, with t at 0.5 after 0.45. At 0 or less the loop is skipped.
    const float span = fireTime - landingDelay;
    auto elapsed = [launched] { return static_cast<float>(engine::Time::realtimeSinceStartup() - launched); };
    float lastDelay = flare ? flare->DestroyDelay : 0;
    while (flare && head && elapsed() < span) {
        const float t = span > 0 ? elapsed() / span : 1;
        engine::Transform* h = head.get();
        const engine::Vector3 up = h->parent() ? h->parent()->up() : engine::Vector3Up;
        const engine::Quaternion target =
            engine::LookRotation(flare->transform()->position() - h->position(), up) *
            engine::Euler(headBoneRotation);
        // The curve gives the weight of this frame's turn: 0 leaves the head as it is, 1 puts it
        // on the target.
        h->SetRotation(
            engine::Lerp(h->rotation(), target, std::clamp(HeadRotationForce.Evaluate(t), 0.0f, 1.0f)));
        AbilityLaserEyes_Flare* next = flare->SetPosition(*this, t);
        // Placed after the flare has moved, so the trace reaches the new point in the same frame.
        PlaceTrace(h, flare->transform());
        if (next == flare.get()) {
            co_await engine::NextFrame();
        } else {
            // Read before the flare goes: after a null result no flare is left to tell how long
            // the trace should linger.
            lastDelay = flare->DestroyDelay;
            flare->DestroyFlare();
            flare = next;
            if (!next) break;
            // Placed at the same t before the wait, so the new flare does not spend a frame where
            // it was instantiated.
            next->SetPosition(*this, t);
            co_await engine::NextFrame();
        }
        if (!self || !heroRef) co_return;
    }
    if (engine::Transform* t = trace.get()) {
        if (auto* ps = t->GetComponent<engine::ParticleSystem>()) ps->Stop(true);
        engine::Destroy(t->gameObject(), flare ? flare->DestroyDelay : lastDelay);
    }
    if (AbilityLaserEyes_Flare* last = flare.get()) last->DestroyFlare();
    co_await engine::Seconds(landingDelay);
    if (!self || !heroRef) co_return;

    SetSpeed(*hero, landingLength, landingTime);
    SuperpowerSteps::TweenCameraOffset(_camZ, _camY, 0, 0, CamLandingDuration);
    // Undoes the fade and the slow motion started with the rise.
    superpunchFade.RestoreAllRuntime();
    superpunchSlowmo.EndSlow();
    co_await engine::Seconds(landingTime);
    if (!self || !heroRef) co_return;

    // Stops camera tweens that would outlast landingTime, before the ability goes.
    _camZ.Kill();
    _camY.Kill();
    if (engine::Animator* animator = hero->Animator()) animator->CrossFadeInFixedTime("Idle", 0.2f);
    // Comes last, so nothing here uses the ability after its removal.
    hero->RemoveAbility(this);
}

void AbilityLaserEyes::OnRemove(Character& character) {
    Busy = false;
    SuperpowerSteps::Release(character, hpBarFollow, kSpeedKey);
    Ability::OnRemove(character);
}

}  // namespace Orvik::RuntimeFlow
