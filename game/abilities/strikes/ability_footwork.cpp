/*
 * Turns a backdash into a stronger follow-up attack. ActionAbility arms the ability on a backdash
 * and judges the next forward action, and Influnce spends the armed state on the first enemy hit.
 * Two flags run side by side: isBackDash decides the damage bonus through isAttack, while dash
 * decides the fireball. The hand effects are kept between uses, and their timing runs in routines
 * on the hero, which OnRemove has to end.
 */
#include "game/abilities/strikes/ability_footwork.h"

#include "engine/core/log.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/combat/fx_pool.h"
#include "game/combat/punch_attack.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr float kFireballLife = 2;  // seconds (scaled)

// The glow on one hand: made on first use, then kept and replayed.
void PlayHand(engine::Ref<Orvik::FX::FXItem>& kept, Character& hero, BoneType bone) {
    if (Orvik::FX::FXItem* fx = kept.get()) {
        // WainAndDisable may have switched the object off, so it is made active again before it
        // plays.
        fx->gameObject()->SetActive(true);
        fx->Play();
        return;
    }
    engine::Transform* hand = StrikeSteps::BoneOr(hero.Ragdoll(), bone, hero.transform());
    kept = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::FootworkHands, hand);
}

}  // namespace

void AbilityFootwork::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("dashDuration", dashDuration);
    f("handsFXDisableDelay", handsFXDisableDelay);
}

void AbilityFootwork::ActionAbility(engine::Vector2Int direction, Character& character) {
    // A back-off moves towards the tap while the hero keeps facing the other way.
    if (direction != character.DirectionLook()) {
        // While still armed, a further backdash changes nothing: the flags and a pending glow stay
        // as they are.
        if (dash) return;
        dash = true;
        PlayFXWithClass(FXClass::BACKDASH, character.transform(), character.Ragdoll(), false);
        character.StopRoutine(afterDash);
        afterDash = character.StartRoutine(AfterDash(character));
        isBackDash = true;
        return;
    }
    PunchAttack* punch = character.CurrentPunchAttack();
    Location* location = character.GetLocation();
    // Only the first forward action after the arming backdash can earn the bonus, because
    // isBackDash is cleared below whether or not an enemy is in reach. isAttack then holds until
    // the next forward action.
    if (isBackDash && punch && location) {
        isAttack = punch->IsPossible(direction, character, *location);
        if (isAttack) {
            StopHandFX();
            PlayFXWithClass(FXClass::DASH, character.transform(), character.Ragdoll(), false);
            // A glow still waiting in AfterDash would otherwise come on after the attack has
            // begun.
            character.StopRoutine(afterDash);
        }
    } else {
        isAttack = false;
    }
    isBackDash = false;
}

void AbilityFootwork::Influnce(Character& character, Enemy& enemy, float) {
    // Tests dash, not isAttack, so the first hit gets its fireball even when the attack earned no
    // bonus. Clearing the flag keeps further enemies of the same blow from getting one too.
    if (!dash) return;
    FireballFollow(enemy);
    dash = false;
    StopHandFX();
    character.StopRoutine(disableHands_);
    disableHands_ = character.StartRoutine(WainAndDisable(handsFXDisableDelay));
}

void AbilityFootwork::OnRemove(Character& character) {
    AbilityStackable::OnRemove(character);
    // Both routines go on using this ability after their wait. A late AfterDash would fetch new
    // hand effects for an ability already removed.
    character.StopRoutine(afterDash);
    character.StopRoutine(disableHands_);
    for (engine::Ref<Orvik::FX::FXItem>* kept : {&fxHandLeft, &fxHandRight}) {
        Orvik::FX::FXItem* fx = kept->get();
        if (!fx) continue;
        engine::Log::Info("AbilityFootwork: hand effect " + fx->gameObject()->name() + " back to the pool");
        fx->Stop();
        // The ref is dropped after the push, since the pool may give the effect to another user,
        // and a kept ref would let this ability stop it there.
        Orvik::FX::FXPool::Instance()->Push(fx);
        *kept = nullptr;
    }
}

engine::Routine AbilityFootwork::AfterDash(Character& character) {
    // Held as a ref because the hero may be gone when the wait ends; the glow is then left out.
    engine::Ref<Character> hero = &character;
    StopHandFX();
    co_await engine::Seconds(dashDuration);
    if (Character* live = hero.get()) PlayHandFX(*live);
}

void AbilityFootwork::FireballFollow(Enemy& enemy) {
    Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance();
    Orvik::FX::FXItem* fx =
        pool->Play(Orvik::FX::FXType::FootworkFireball, engine::Vector3Zero, engine::QuaternionIdentity);
    if (!fx) return;
    // The return is booked right away, so it does not depend on the following below, which ends
    // early if the enemy disappears.
    pool->Push(fx, kFireballLife, nullptr);
    // On the effect itself, not the hero: the following ends as the effect goes back to the pool,
    // and never moves a later use of it.
    fx->StartRoutine([item = engine::Ref<Orvik::FX::FXItem>(fx),
                      target = engine::Ref<Enemy>(&enemy)]() -> engine::Routine {
        for (;;) {
            Orvik::FX::FXItem* shown = item.get();
            Enemy* followed = target.get();
            engine::ParticleSystem* ps = shown ? shown->Particle() : nullptr;
            if (!followed || !ps || !ps->isPlaying()) co_return;
            shown->transform()->SetPosition(
                StrikeSteps::BoneOr(followed->Ragdoll(), BoneType::Body, followed->transform())->position());
            co_await engine::NextFrame();
        }
    });
}

engine::Routine AbilityFootwork::WainAndDisable(float delay) {
    co_await engine::Seconds(delay);
    for (const engine::Ref<Orvik::FX::FXItem>* kept : {&fxHandLeft, &fxHandRight})
        if (Orvik::FX::FXItem* fx = kept->get()) fx->gameObject()->SetActive(false);
}

void AbilityFootwork::PlayHandFX(Character& character) {
    PlayHand(fxHandLeft, character, BoneType::LeftHand);
    PlayHand(fxHandRight, character, BoneType::RightHand);
}

// Stops the effects but keeps the refs, so that PlayHand can replay them.
void AbilityFootwork::StopHandFX() {
    for (const engine::Ref<Orvik::FX::FXItem>* kept : {&fxHandLeft, &fxHandRight})
        if (Orvik::FX::FXItem* fx = kept->get()) fx->Stop();
}

}  // namespace Orvik::RuntimeFlow
