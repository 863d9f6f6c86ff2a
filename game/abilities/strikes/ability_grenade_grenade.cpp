/*
 * Flies one grenade through its two kinds of flight and blows it up. Delayed calls start a flight
 * by setting initLaunch or launched, and Update then moves the grenade by passedTime, which both
 * flights share. A throw ends either in OnTriggerEnter, while still in the air, or on the ground,
 * where a fuse or a nearby enemy sets it off. Both ways go through Explode to Blast, which deals
 * the damage and makes the grenade ready again.
 */
#include "game/abilities/strikes/ability_grenade_grenade.h"

#include "engine/assets/field_context.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/abilities/strikes/ability_grenade.h"
#include "game/abilities/strikes/strike_steps.h"

namespace Orvik::RuntimeFlow {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}

engine::Vector3 HeadOf(Character& hero) {
    return StrikeSteps::BoneOr(hero.Ragdoll(), BoneType::Head, hero.transform())->position();
}

}  // namespace

void AbilityGrenadeGrenade::Reflect(engine::Fields& f) {
    f("initFlyTime", initFlyTime);
    f("characterScaleTime", characterScaleTime);
    f("scaleEase", scaleEase);
    f("characterScale", characterScale);
    f("maxHeightOffset", maxHeightOffset);
    f("flyTime", flyTime);
    f("xCurve", xCurve);
    f("xDistance", xDistance);
    f("explosionRadius", explosionRadius);
    f("explosionTime", explosionTime);
    f("collisionForce", collisionForce);
    f("duration", duration);
    f("delay", delay);
    f("explosionFX", explosionFX);
    f("visual", visual);
    f("sparkles", sparkles);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!visual) ctx->FailAt("visual", "a grenade needs its look");
            bool trigger = false;
            for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true))
                trigger = trigger || c->isTrigger();
            // Without one it would never meet an enemy in the air.
            if (!trigger) ctx->Fail("a grenade needs a trigger collider to meet the enemies with");
            // ArcPoint divides by flyTime, so zero must not get through.
            if (flyTime <= 0) ctx->FailAt("flyTime", "a throw must take some time");
        });
}

void AbilityGrenadeGrenade::Init(Character& hero, AbilityGrenade& owner) {
    character = &hero;
    handler = &owner;
}

// The start point is read when the wait is over, not at the call. Launch uses the same timer, so a
// throw cancels an arrival that is still waiting.
void AbilityGrenadeGrenade::InitialLaunch(float wait) {
    Show(visual, false);
    launchTimer_.Kill();
    launchTimer_ = engine::Tweens::DelayedCall(
        wait,
        [this] {
            Character* hero = character.get();
            if (!hero) return;
            initLaunch = true;
            Show(visual, true);
            passedTime = 0;
            startInitLaunchPos = transform()->position();
            finalInitLaunchPos = HeadOf(*hero);
        },
        this);
}

void AbilityGrenadeGrenade::Launch(float wait, float addedXDistance) {
    // Set here and not in the delayed call, because the ability searches for its next ready
    // grenade before this one's wait is over.
    canBeLaunched = false;
    launchTimer_.Kill();
    launchTimer_ = engine::Tweens::DelayedCall(
        wait,
        [this, addedXDistance] {
            Character* hero = character.get();
            if (!hero) return;
            // A throw ends a flight into the head that was still under way.
            initLaunch = false;
            Show(visual, true);
            Show(sparkles, true);
            const engine::Vector3 head = HeadOf(*hero);
            transform()->SetPosition(head);
            // The keys are world heights over seconds: with the head at 1.8, maxHeightOffset 5 and
            // flyTime 1 the grenade is at 1.8, then 6.8 at half a second, and at height 0 when it
            // lands. The curve is rebuilt because the head's height differs from throw to throw.
            yCurve = engine::AnimationCurve();
            yCurve.AddKey(0, head.y);
            yCurve.AddKey(flyTime / 2, head.y + maxHeightOffset);
            yCurve.AddKey(flyTime, 0);
            startLaunchPos = head;
            xLaunchDirection = hero->Direction().x < 0 ? -1.0f : 1.0f;
            passedTime = 0;
            xLaunchDistance = xDistance + addedXDistance;
            launched = true;
        },
        this);
}

// xCurve takes the share of the flight, yCurve takes seconds. Halfway through a linear xCurve, a
// distance of 5.5 to the left puts the grenade 2.75 units left of its start.
engine::Vector3 AbilityGrenadeGrenade::ArcPoint(float t) const {
    return {startLaunchPos.x + xCurve.Evaluate(t / flyTime) * xLaunchDistance * xLaunchDirection,
            yCurve.Evaluate(t), startLaunchPos.z};
}

void AbilityGrenadeGrenade::Update() {
    const float dt = StrikeSteps::DeltaTime();
    if (launched) {
        // The time is tested before it advances, so the first frame shows the start of the arc.
        // With flyTime 1 and frames of 0.3 the grenade is drawn at 0, 0.3, 0.6 and 0.9, and the
        // next frame lands it.
        if (passedTime >= flyTime) {
            // The last frame of the flight stops short of the arc's end by up to a frame's step:
            // the grenade lands where the throw was aimed.
            transform()->SetPosition(ArcPoint(flyTime));
            onGround = true;
            launched = false;
            Explode(explosionTime, false);
            return;
        }
        transform()->SetPosition(ArcPoint(passedTime));
        passedTime += dt;
    }
    // An enemy within the radius replaces the running fuse with an immediate one.
    if (onGround && !AffectedEnemies().empty()) {
        Explode(0, false);
    } else if (initLaunch) {
        Character* hero = character.get();
        if (!hero) return;
        // This test also keeps an initFlyTime of 0 from reaching the division below.
        if (passedTime >= initFlyTime) {
            Show(visual, false);
            // The punch is negative, so the hero is squeezed inwards as the grenade arrives.
            if (AbilityGrenade* owner = handler.get())
                owner->SquashHero(engine::Vector3One * -characterScale, characterScaleTime, scaleEase);
            initLaunch = false;
            return;
        }
        // The head is read anew each frame so that the flight still ends in it when the hero
        // moves; only the start point stays fixed.
        finalInitLaunchPos = HeadOf(*hero);
        transform()->SetPosition(
            engine::Lerp(startInitLaunchPos, finalInitLaunchPos, passedTime / initFlyTime));
        passedTime += dt;
    }
}

void AbilityGrenadeGrenade::OnTriggerEnter(engine::Collider* other) {
    if (!launched || onGround || !other || !other->GetComponentInParent<Enemy>()) return;
    // Clearing the flag stops the grenade where it touched, and makes further contacts before the
    // blast do nothing.
    launched = false;
    Explode(0, true);
}

void AbilityGrenadeGrenade::Explode(float timeToExplode, bool needPushForce) {
    // One handle holds the fuse, so lighting a new one drops the old and the grenade blows up once
    // per throw.
    explodeTimeTween.Kill();
    explodeTimeTween = engine::Tweens::DelayedCall(
        timeToExplode, [this, needPushForce] { Blast(needPushForce); }, this);
}

void AbilityGrenadeGrenade::Blast(bool needPushForce) {
    explodeTimeTween = engine::Tween();
    Show(visual, false);
    Show(sparkles, false);
    // Picked first: a kill takes its enemy out of the queues being read.
    std::vector<engine::Ref<Enemy>> struck;
    // The radius is searched at the moment of the blast, so enemies that came near or left since
    // it was lit are counted as they stand now.
    for (Enemy* enemy : AffectedEnemies()) struck.emplace_back(enemy);
    for (const auto& ref : struck) {
        // Tested again in the loop, as damage to one enemy may remove others. Damage is asked for
        // per enemy, so each gets a roll of its own.
        Enemy* enemy = ref.get();
        AbilityGrenade* owner = handler.get();
        if (!enemy || !owner) continue;
        enemy->AddDamage(owner->Damage(), this, AttackType::NORMAL, true, true);
        if (needPushForce)
            enemy->AddPushTween({static_cast<int>(xLaunchDirection), 0}, collisionForce, this, duration,
                                delay);
    }
    if (engine::ParticleSystem* fx = explosionFX.get()) fx->Play();
    // Only now may Launch take the grenade again; onGround is cleared with it, so a new throw does
    // not start as a landed one.
    canBeLaunched = true;
    onGround = false;
}

// Only x counts, not height or depth: a grenade at 10 with radius 1 finds enemies from 9 to 11.
// Without a hero there are no queues to read and the result is empty.
std::vector<Enemy*> AbilityGrenadeGrenade::AffectedEnemies() const {
    std::vector<Enemy*> found;
    Character* hero = character.get();
    if (!hero) return found;
    const float x = transform()->position().x;
    for (const auto& layer : hero->Layers())
        if (layer)
            for (const auto& ref : layer->enemies)
                if (Enemy* enemy = ref.get()) {
                    const float ex = enemy->transform()->position().x;
                    if (ex >= x - explosionRadius && ex <= x + explosionRadius) found.push_back(enemy);
                }
    return found;
}

}  // namespace Orvik::RuntimeFlow
