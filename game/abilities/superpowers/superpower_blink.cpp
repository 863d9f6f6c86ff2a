/*
 * Hides the hero and lets two clones punch the enemies on both sides in turn, or plays a high five
 * when nobody is in reach. OnAdd locks the hero and starts Launch, which gathers targets through
 * FindEnemies and awaits one Hit::Do per enemy while the shared dashFX streaks from punch to
 * punch. Each punch starts a Fly on its enemy that steers the limp body until Relese sets the flag
 * it polls. OnRemove lifts the locks, and CommonEnd gives back the clones, the health bar and the
 * animator speed.
 */
#include "game/abilities/superpowers/superpower_blink.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/particle_system.h"
#include "game/abilities/superpowers/ghost_clone.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/ui/health_bar.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

constexpr const char* kSpeedKey = "Blink";
constexpr const char* kConcentration = "Blink_Concentration";
constexpr const char* kHighFive = "Blink_HighFive";
// Counted in frames, not seconds: a dash takes about 1/12 s at 60 frames per second and 1/6 s at
// 30.
constexpr int kDashFrames = 5;

// Both are statics that outlive any one copy of the ability, so they are put back to their
// starting values here.
engine::StaticReset resetBlink{[] {
    SuperpowerBlink::punch = 0;
    SuperpowerBlink::dashFX = nullptr;
}};

// Stop, then play: the streak starts again from where the effect stands.
void Restart(FXItem* item) {
    if (!item) return;
    if (engine::ParticleSystem* ps = item->Particle()) {
        ps->Stop(true);
        ps->Play(true);
    }
}

FXItem* PlayAt(FXType type, engine::Vector3 position) {
    return FXPool::Instance()->Play(type, position, engine::QuaternionIdentity);
}

// Null when there is no template or the pooled object carries no GhostClone; Launch and Hit check
// for it before using the clone.
GhostClone* TakeClone(const GhostClone* prefab) {
    if (!prefab) return nullptr;
    engine::GameObject* made = Pool::Instance()->Get(prefab->gameObject());
    return made ? made->GetComponent<GhostClone>() : nullptr;
}

void PlayState(GhostClone* clone, const char* state) {
    if (clone && clone->animator) clone->animator->Play(state, 0, 0);
}

}  // namespace

// --- data -----------------------------------------------------------------------------------------

void SuperpowerBlink::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("clonePrefab", clonePrefab);
    f("clonePositionOffset", clonePositionOffset);
    f("punchEffects", punchEffects);
    f("VerticalTrajectory", VerticalTrajectory);
    f("VerticalMul", VerticalMul);
    f("DragForce", DragForce);
    f("HitForce", HitForce);
    f("HitVerticality", HitVerticality);
    f("Force", Force);
    f("ReleseAcceleration", ReleseAcceleration);
    f("MaxReleseVelocity", MaxReleseVelocity);
    f("randomBones", randomBones);
    f("concentrationTime", concentrationTime);
    f("playerDissolveDuration", playerDissolveDuration);
    f("playerDissolveTime", playerDissolveTime);
    f("nextHitDelay", nextHitDelay);
    f("nextLayerDelay", nextLayerDelay);
    f("liveEnemiesStandUpDelay", liveEnemiesStandUpDelay);
    f("cloneShowDuration", cloneShowDuration);
    f("cloneHideDuration", cloneHideDuration);
    f("cloneDissolveDelay", cloneDissolveDelay);
    f("cloneHFShowDuration", cloneHFShowDuration);
    f("cloneHFHideDuration", cloneHFHideDuration);
    f("superpunchFade", superpunchFade);
    f("superpunchSlowmo", superpunchSlowmo);
    f("damageMultiply", damageMultiply);
    f("affectRadius", affectRadius);
    f("highFive_anim_length", highFive_anim_length);
    // A launch indexes the punches and draws the kicked bone: both lists must hold something, and
    // the clone must carry every bone a punch effect sits on.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!clonePrefab) ctx->FailAt("clonePrefab", "Blink needs its ghost clone template");
            if (punchEffects.empty()) ctx->FailAt("punchEffects", "Blink needs at least one punch effect");
            if (randomBones.empty()) ctx->FailAt("randomBones", "Blink needs at least one bone to kick");
            for (size_t i = 0; i < punchEffects.size(); ++i)
                if (!clonePrefab->HasBone(punchEffects[i].bone))
                    ctx->FailAt("punchEffects[" + std::to_string(i) + "].bone",
                                "the ghost clone has no such bone in its list");
        });
}

// --- launch ---------------------------------------------------------------------------------------

void SuperpowerBlink::OnAdd(Character& hero, bool playAddFx) {
    Ability::OnAdd(hero, playAddFx);
    character = &hero;
    hero.SetIsGod(true);
    hero.SetUserInputIgnore(true);
    // Busy from here to the removal: a level end that comes meanwhile waits for the hero.
    Busy = true;
    // Taken once at launch; each punch multiplies it by damageMultiply, so a base of 20 with a
    // multiplier of 1.5 deals 30.
    baseDamage = SuperpowerSteps::PunchDamage(hero, 1);
    // The length set in data stays as the fallback when the clip gives none.
    if (const float length = SuperpowerSteps::ClipLength(hero, kHighFive); length > 0)
        highFive_anim_length = length;
    // The routine runs on the hero because it goes on after the ability is removed; the reference
    // passed in lets it notice that the ability has gone.
    hero.StartRoutine(Launch(this));
}

int SuperpowerBlink::FindEnemies(std::vector<engine::Ref<Enemy>>& rightEnemies,
                                 std::vector<engine::Ref<Enemy>>& leftEnemies) {
    Character* hero = character.get();
    if (!hero) return 0;
    engine::Camera* camera = Eye::Instance()->Camera();
    std::array<engine::Plane, 6> planes{};
    if (camera) planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    // Without a camera no view bounds the sides: every enemy of the side is in reach.
    auto inReach = [&](Enemy& enemy, const engine::Plane& edge) {
        // An enemy may stand up to affectRadius beyond the edge of the view: with a radius of 4,
        // one at distance -3 from the plane is in reach and one at -5 is not.
        return !camera || edge.GetDistanceToPoint(enemy.transform()->position()) > -affectRadius;
    };
    // A queue may list an enemy twice: it is punched once.
    auto collect = [&](int side, const engine::Plane& edge, std::vector<engine::Ref<Enemy>>& out) {
        for (const engine::Ref<Enemy>& ref : SuperpowerSteps::SideCandidates(*hero, side))
            if (Enemy* enemy = ref.get();
                enemy && inReach(*enemy, edge) && std::find(out.begin(), out.end(), ref) == out.end())
                out.push_back(ref);
    };
    collect(1, planes[1], rightEnemies);
    collect(-1, planes[0], leftEnemies);
    return static_cast<int>(rightEnemies.size() + leftEnemies.size());
}

// The ability or the hero can go during any wait, so self and heroRef are tested after a wait
// before members are touched again. The early exits may still call CommonEnd, since it works on
// its arguments alone.
engine::Routine SuperpowerBlink::Launch(engine::Ref<SuperpowerBlink> self) {
    engine::Ref<Character> heroRef = character;
    engine::Ref<GhostClone> left = TakeClone(clonePrefab.get());
    engine::Ref<GhostClone> right = TakeClone(clonePrefab.get());
    std::vector<engine::Ref<Enemy>> rightEnemies, leftEnemies;
    superpunchFade.FadeAllRuntime();
    superpunchSlowmo.StartSlow();
    Character* hero = heroRef.get();
    if (!hero) co_return;

    if (FindEnemies(rightEnemies, leftEnemies) == 0) {
        // The high five: no enemy in reach, the hero stays.
        hero->Look({1, 0});
        if (GhostClone* clone = left.get()) {
            clone->transform()->SetPositionAndRotation(hero->transform()->position(),
                                                       engine::Euler(0, 90, 0));
            PlayState(clone, kHighFive);
            if (clone->animator) clone->animator->SetSpeed(1);
        }
        if (engine::Animator* animator = hero->Animator()) animator->Play(kHighFive, 0, 0);
        hero->SetAnimatorSpeed(kSpeedKey, 1, 3);
        if (GhostClone* clone = left.get()) clone->Show(cloneHFShowDuration);
        dashFX = PlayAt(FXType::Blink_Dash, hero->transform()->position());
        const engine::Vector3 from = hero->transform()->position() + engine::Vector3(10, 0, 0);
        // The streak comes in from the right: with the clone at x 0 it starts at 10 and passes
        // 8.2, 6.4, 4.6 and 2.8 before it stops at 1. If the clone has gone, the goal falls back
        // to the start and the streak stays put.
        co_await DashTo(from, [left, from] {
            GhostClone* clone = left.get();
            return clone ? clone->transform()->position() + engine::Vector3(1, 0, 0) : from;
        });
        if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);
        if (FXItem* dash = dashFX.get()) dash->Push(2);
        co_await engine::Seconds(cloneDissolveDelay);
        if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);
        if (GhostClone* clone = left.get()) clone->Hide(cloneHFHideDuration);
        if (!superpunchFade.hasRestoreTimer) superpunchFade.Restore();
        superpunchSlowmo.EndSlow();
        // What is left of the clip after the delay already waited, so 2 s less 0.5 s leaves 1.5 s.
        // It is read before the ability is removed, and the clone is returned only after it,
        // because the return cuts off a running Hide.
        const float rest = highFive_anim_length - cloneDissolveDelay;
        heroRef->RemoveAbility(this);
        // The copy is gone from here on: only locals.
        co_await engine::Seconds(rest);
        CommonEnd(heroRef, left, right);
        co_return;
    }

    superpunchSlowmo.ignoringEnemies.clear();
    if (engine::Animator* animator = hero->Animator()) animator->Play(kConcentration, 0, 0);
    co_await engine::Seconds(concentrationTime);
    if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);

    hero->Dissolve(1, playerDissolveDuration);
    hero->SwitchSkinAttachedObjects(false);
    if (FXItem* flash = PlayAt(FXType::Blink_Blink, hero->transform()->position())) flash->Push(1);
    // CommonEnd switches the bar on again, on the early exits as well.
    if (Orvik::UI::HealthBar* bar = hero->HealthBarElement()) bar->SetActive(false);
    co_await engine::Seconds(playerDissolveTime);
    if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);

    // Holds the hero's animator still while the clones act; the entry stays under this key until
    // CommonEnd removes it.
    hero->SetAnimatorSpeed(kSpeedKey, 0, 3);
    const engine::Vector3 origin = hero->transform()->position();
    auto nearestFirst = [origin](std::vector<engine::Ref<Enemy>>& list) {
        // The lists were filled before two waits, so some enemies may have gone; they are dropped
        // first because the comparison below dereferences both sides.
        std::erase_if(list, [](const engine::Ref<Enemy>& e) { return !e; });
        // Stable, so enemies at equal distance keep the order in which FindEnemies listed them.
        std::stable_sort(list.begin(), list.end(),
                         [origin](const engine::Ref<Enemy>& a, const engine::Ref<Enemy>& b) {
                             return engine::Distance(a->transform()->position(), origin) <
                                    engine::Distance(b->transform()->position(), origin);
                         });
    };
    nearestFirst(rightEnemies);
    nearestFirst(leftEnemies);
    hits_.clear();
    dashFX = PlayAt(FXType::Blink_Dash, origin);
    // The sides take turns, nearest first. With three enemies on the right and one on the left
    // there are three ranks, punched as right, left, right, right.
    const size_t ranks = std::max(rightEnemies.size(), leftEnemies.size());
    for (size_t i = 0; i < ranks; ++i) {
        // Tested again for null, since an enemy can disappear while earlier punches are awaited.
        if (i < rightEnemies.size() && rightEnemies[i]) {
            // The left clone stands on the left of a right-hand enemy, hence side -1; the other
            // clone mirrors it with side 1.
            auto hit = Hit::Make(*hero, left.get(), -1, rightEnemies[i].get(), this);
            hits_.push_back(hit);
            // Waits for the clone's part only, not for the enemy's flight, so bodies hit earlier
            // stay up while the next punch is made.
            co_await hit->current;
            if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);
        }
        if (i < leftEnemies.size() && leftEnemies[i]) {
            auto hit = Hit::Make(*hero, right.get(), 1, leftEnemies[i].get(), this);
            hits_.push_back(hit);
            co_await hit->current;
            if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);
        }
        // The next rank reuses the same clones, so this pause is the time their Hide has before
        // they are moved and shown again.
        co_await engine::Seconds(nextLayerDelay);
        if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);
    }

    // The dash comes home.
    Restart(dashFX.get());
    const engine::Vector3 dashFrom = dashFX ? dashFX->transform()->position() : origin;
    co_await DashTo(dashFrom, [heroRef, dashFrom] {
        Character* h = heroRef.get();
        return h ? h->transform()->position() : dashFrom;
    });
    if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);

    if (FXItem* dash = dashFX.get()) {
        dash->Stop();
        dash->Push(0.2f);
    }
    // Every body is let go in one pass, so early and late targets come down together rather than
    // in the order they were hit.
    for (const auto& hit : hits_) hit->Relese();
    if (!superpunchFade.hasRestoreTimer) superpunchFade.Restore();
    superpunchSlowmo.EndSlow();
    if (engine::Animator* animator = hero->Animator())
        animator->CrossFadeInFixedTime("Idle", playerDissolveTime);
    hero->Dissolve(0, playerDissolveDuration);
    hero->SwitchSkinAttachedObjects(true);
    co_await engine::Seconds(playerDissolveTime);
    if (!self || !heroRef) co_return CommonEnd(heroRef, left, right);

    // Clearing the list does not end the flights: each Fly holds its own share of its Hit and may
    // still have to read the release flag.
    hits_.clear();
    heroRef->RemoveAbility(this);
    CommonEnd(heroRef, left, right);
}

// The goal is asked for anew on each frame, so the streak follows a moving target and lands
// exactly on it at the last step, where the share is 5/5. Without an effect it still takes the
// same number of frames, which keeps the punch timing unchanged.
engine::Routine SuperpowerBlink::DashTo(engine::Vector3 from, std::function<engine::Vector3()> to) {
    for (int n = 1; n <= kDashFrames; ++n) {
        if (FXItem* dash = dashFX.get())
            dash->transform()->SetPosition(engine::Lerp(from, to(), static_cast<float>(n) / kDashFrames));
        co_await engine::NextFrame();
    }
}

// Works from its arguments alone, as the ability may already be gone, and skips whatever is null.
// Launch calls it last on a path, so a clone is not returned twice.
void SuperpowerBlink::CommonEnd(const engine::Ref<Character>& heroRef, const engine::Ref<GhostClone>& left,
                                const engine::Ref<GhostClone>& right) {
    if (Character* hero = heroRef.get()) {
        hero->RemoveAnimatorSpeedKey(kSpeedKey);
        if (Orvik::UI::HealthBar* bar = hero->HealthBarElement()) bar->SetActive(true);
    }
    for (const auto* clone : {&left, &right})
        if (GhostClone* c = clone->get()) c->ReturnToPool();
}

// Undoes what OnAdd set on the hero. The animator key and the clones are left to CommonEnd,
// because Launch can still be running at this point.
void SuperpowerBlink::OnRemove(Character& hero) {
    Busy = false;
    hero.HPBarTrack(engine::Vector3(0, 0, 0));
    hero.SetUserInputIgnore(false);
    hero.SetIsGod(false);
    Ability::OnRemove(hero);
}

// --- one punch ------------------------------------------------------------------------------------

std::shared_ptr<SuperpowerBlink::Hit> SuperpowerBlink::Hit::Make(engine::Behaviour& owner, GhostClone* clone,
                                                                 int side, Enemy* target,
                                                                 SuperpowerBlink* data) {
    auto hit = std::make_shared<Hit>();
    hit->clone = clone;
    hit->target = target;
    hit->data = data;
    hit->side = side;
    if (clone && target) {
        // Puts the clone beside the target, turned towards it. For a target at x 5, an offset of
        // 1.5 and side -1, it stands at 3.5 with a yaw of 90 degrees; side 1 gives 6.5 and -90.
        clone->transform()->SetPositionAndRotation(
            target->transform()->position() + engine::Vector3(side * data->clonePositionOffset, 0, 0),
            engine::Euler(0, side * -90.0f, 0));
        PlayState(clone, "Idle");
    }
    // Started only when all fields are filled, since Do reads them from its first lines. The
    // shared pointer handed over keeps the Hit alive as long as the routine needs it.
    hit->current = owner.StartRoutine(Do(hit));
    return hit;
}

// The Hit is passed as the attacker in AddDamage, so the place it reports is the clone's and not
// the hidden hero's; null once the clone has gone.
engine::Transform* SuperpowerBlink::Hit::transform() const {
    GhostClone* c = clone.get();
    return c ? c->transform() : nullptr;
}

engine::Routine SuperpowerBlink::Hit::Do(std::shared_ptr<Hit> hit) {
    SuperpowerBlink* blink = hit->data.get();
    GhostClone* clone = hit->clone.get();
    if (!blink || !clone || blink->punchEffects.empty()) co_return;
    clone->Show(blink->cloneShowDuration);
    // The counter is shared by all copies and carries on between launches, so punches cycle
    // through the list: with three effects the indices run 0, 1, 2, 0. The same index goes to the
    // animator, which keeps the move and its effect paired.
    const size_t a = static_cast<size_t>(punch) % blink->punchEffects.size();
    ++punch;
    const fxBoneAttachment effect = blink->punchEffects[a];
    if (clone->animator) {
        clone->animator->SetInteger("Attack", static_cast<int>(a));
        clone->animator->SetSpeed(effect.speed);
    }
    // These are copied before the first wait, because the ability behind blink may be gone after
    // it.
    const float hitDelay = blink->nextHitDelay;
    const float hideDuration = blink->cloneHideDuration;
    const float damage = blink->damageMultiply * blink->baseDamage;
    Restart(dashFX.get());
    // The dash starts where the last one ended, which links one punch to the next; without an
    // effect it starts at the clone.
    const engine::Vector3 from = dashFX ? dashFX->transform()->position() : clone->transform()->position();
    engine::Ref<GhostClone> cloneRef = clone;
    co_await DashTo(from, [cloneRef, from] {
        GhostClone* c = cloneRef.get();
        return c ? c->transform()->position() : from;
    });
    // The delay shrinks as the animation speeds up: 0.4 s at speed 2 becomes 0.2 s. A speed of 0
    // or less uses the delay as it stands, which avoids a division by zero.
    co_await engine::Seconds(effect.speed > 0 ? effect.fxDelay / effect.speed : effect.fxDelay);

    clone = cloneRef.get();
    if (!clone) co_return;
    if (engine::Transform* bone = clone->GetBone(effect.bone))
        FXPool::Instance()->Play(effect.fx, engine::Vector3(0, 0, 0), engine::QuaternionIdentity, bone);
    if (Enemy* target = hit->target.get()) {
        target->AddDamage(damage, hit.get(), AttackType::NORMAL, true, false);
        // Runs on the target rather than the hero and is not awaited here.
        hit->fly = target->StartRoutine(Fly(hit));
    }
    co_await engine::Seconds(hitDelay);

    clone = cloneRef.get();
    if (!clone) co_return;
    if (FXItem* flash = PlayAt(FXType::Blink_Blink, clone->transform()->position())) flash->Push(1);
    clone->Hide(hideDuration);
}

engine::Routine SuperpowerBlink::Hit::Fly(std::shared_ptr<Hit> hit) {
    Enemy* enemy = hit->target.get();
    SuperpowerBlink* blink = hit->data.get();
    ::Ragdoll* ragdoll = enemy ? enemy->Ragdoll() : nullptr;
    // An enemy without a ragdoll keeps the damage already dealt but does not fly.
    if (!enemy || !blink || !ragdoll) co_return;
    // The flight outlives the copy (its release comes one step after the copy lets go), so it
    // keeps what it needs of the settings.
    const engine::AnimationCurve trajectory = blink->VerticalTrajectory, drag = blink->DragForce;
    const float force = blink->Force, verticalMul = blink->VerticalMul;
    const float acceleration = blink->ReleseAcceleration, maxVelocity = blink->MaxReleseVelocity;
    const float side = static_cast<float>(hit->side);

    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    for (engine::Rigidbody* body : ragdoll->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
        bodies.emplace_back(body);
    enemy->TransitionToRagdoll(engine::Vector3(0, 0, 0));
    // Without a body bone the distances are measured on the ragdoll's own transform, and the
    // steering push below is skipped.
    Ragdoll::Bone* rootBone = ragdoll->GetBone(BoneType::Body);
    engine::Ref<engine::Transform> root = rootBone ? rootBone->Transform() : ragdoll->transform();
    engine::Ref<engine::Rigidbody> rootBody = rootBone ? rootBone->Rigidbody() : nullptr;
    // Gravity is off during the flight, so the steering push and the drag shape the path; the
    // release turns it on again.
    for (const auto& ref : bodies)
        if (engine::Rigidbody* body = ref.get()) body->SetUseGravity(false);
    engine::Vector3 last = root ? root->position() : enemy->transform()->position();

    // The kick, straight up at verticality 0 and straight away from the hero's side at 1.
    const float v = blink->HitVerticality;
    // Between the two ends the kick is slanted: verticality 0.5 and side -1 give (0.5, 0.5),
    // normalized to about (0.71, 0.71), up and to the right.
    const engine::Vector3 kick = engine::Normalize(engine::Vector3(v * -side, 1 - v, 0));
    const BoneType kicked =
        blink->randomBones[engine::Random::Range(0, static_cast<int>(blink->randomBones.size()))];
    // The forces move the bone whatever its mass: a newton for one step would barely stir a limp
    // body of a dozen jointed bones.
    if (Ragdoll::Bone* bone = ragdoll->GetBone(kicked))
        if (engine::Rigidbody* body = bone->Rigidbody())
            body->AddForce(kick * blink->Force * blink->HitForce, engine::ForceMode::VelocityChange);

    while (true) {
        if (hit->relese) {
            for (const auto& ref : bodies)
                if (engine::Rigidbody* body = ref.get()) {
                    body->SetUseGravity(true);
                    body->SetDrag(0);
                    // Scaled first and capped after, with the direction kept: a speed of 6 with an
                    // acceleration of 2 becomes 12, and a limit of 10 brings it down to 10.
                    engine::Vector3 velocity = body->velocity() * acceleration;
                    if (const float speed = engine::Magnitude(velocity); speed > maxVelocity && speed > 0)
                        velocity = velocity * (maxVelocity / speed);
                    body->SetVelocity(velocity);
                }
            co_return;
        }
        if (engine::Transform* r = root.get()) {
            const engine::Vector3 now = r->position();
            // Both sums only grow, even when the body turns back: a move of 3 across and 4 up adds
            // 3 to xDist and 5 to Dist. The first drives the height curve, the second the drag
            // curve.
            hit->xDist += std::abs(now.x - last.x);
            hit->Dist += engine::Distance(now, last);
            last = now;
        }
        const float d = drag.Evaluate(hit->Dist);
        for (const auto& ref : bodies)
            if (engine::Rigidbody* body = ref.get()) body->SetDrag(d);
        // The vector is normalized, so the curve sets only the angle and the strength stays at
        // force: a curve value times verticalMul of 1 pushes at 45 degrees, a value of 0 straight
        // sideways.
        if (engine::Rigidbody* body = rootBody.get())
            body->AddForce(
                engine::Normalize(engine::Vector3(-side, trajectory.Evaluate(hit->xDist) * verticalMul, 0)) *
                    force,
                engine::ForceMode::Acceleration);
        co_await engine::NextFrame();
    }
}

void SuperpowerBlink::Hit::Relese() {
    if (Enemy* enemy = target.get()) {
        if (enemy->IsDead()) {
            // The dissolve waits 3 s and lasts 1 s, so it is over before the object is destroyed
            // at 5 s.
            if (::Ragdoll* ragdoll = enemy->Ragdoll()) ragdoll->Dissolve(1, 1, nullptr).SetDelay(3);
            engine::Destroy(enemy->gameObject(), 5);
        } else {
            // The ability may have gone by now; the enemy then gets a stand-up delay of 0.
            SuperpowerBlink* blink = data.get();
            enemy->TransitionToAnimation(blink ? blink->liveEnemiesStandUpDelay : 0);
        }
    }
    // Set whether the target is alive, dead or gone, because this flag is what ends the loop in
    // Fly. The flight sees it on its next pass and only then gives the bodies their gravity and
    // final speed.
    relese = true;
}

}  // namespace Orvik::RuntimeFlow
