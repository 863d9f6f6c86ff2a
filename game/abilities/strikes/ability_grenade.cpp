/*
 * Keeps a list of reusable grenades for the hero and throws a batch of them when a finisher passes
 * the chance roll. OnAdd fills the list, Influnce leads to Launch, and the grenades call back into
 * Damage and SquashHero when they blow up or arrive. The list is the shared state: Make appends to
 * it, Launch picks from it and OnRemove destroys what it holds.
 */
#include "game/abilities/strikes/ability_grenade.h"

#include <algorithm>
#include <vector>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/math/random.h"
#include "engine/tween/transform_tweens.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityGrenade::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("chance", chance);
    f("grenadesCount", grenadesCount);
    f("abilityGrenadeGrenadePrefab", abilityGrenadeGrenadePrefab);
    f("timeBetweenInitialLaunches", timeBetweenInitialLaunches);
    f("yOffset", yOffset);
    f("timeBetweenLaunces", timeBetweenLaunces);
    f("xDistanceBetweenGrenades", xDistanceBetweenGrenades);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!abilityGrenadeGrenadePrefab)
                ctx->FailAt("abilityGrenadeGrenadePrefab", "the grenades need their grenade template");
        });
}

// The grenade becomes a sibling of the hero, not a child, so the hero's movement does not drag it
// along in flight.
AbilityGrenadeGrenade* AbilityGrenade::Make(Character& hero, engine::Vector3 position) {
    engine::Transform* t = hero.transform();
    auto* grenade = engine::Instantiate(abilityGrenadeGrenadePrefab.get(), t->parent(), position,
                                        engine::QuaternionIdentity);
    grenade->Init(hero, *this);
    grenades.emplace_back(grenade);
    return grenade;
}

void AbilityGrenade::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable::OnAdd(hero, playAddFx);
    character = &hero;
    grenades.clear();
    if (!abilityGrenadeGrenadePrefab) return;
    const engine::Vector3 above = hero.transform()->position() + engine::Vector3(0, yOffset, 0);
    // With three grenades and a step of 0.1 the flights start after 0, 0.1 and 0.2 seconds.
    for (int i = 0; i < grenadesCount; ++i) Make(hero, above)->InitialLaunch(timeBetweenInitialLaunches * i);
}

void AbilityGrenade::OnRemove(Character& hero) {
    AbilityStackable::OnRemove(hero);
    for (const auto& ref : grenades)
        if (AbilityGrenadeGrenade* grenade = ref.get()) engine::Destroy(grenade->gameObject());
    grenades.clear();
    squash_.Complete();
}

void AbilityGrenade::Influnce(Character& hero, Enemy&, float) {
    if (!hero.IsCurrentAttackFinisher()) return;
    character = &hero;
    // Only a roll above the chance is refused: at 50 a roll of exactly 50 still throws, and at 100
    // no roll fails.
    if (engine::Random::Range(0.0f, 100.0f) > chance) return;
    Launch();
}

void AbilityGrenade::Launch() {
    Character* hero = character.get();
    if (!hero || !abilityGrenadeGrenadePrefab) return;
    // Dead references must go first, since the search below dereferences each entry without a
    // test.
    std::erase_if(grenades, [](const engine::Ref<AbilityGrenadeGrenade>& g) { return !g; });
    const engine::Vector3 head =
        StrikeSteps::BoneOr(hero->Ragdoll(), BoneType::Head, hero->transform())->position();
    for (int i = 0; i < grenadesCount; ++i) {
        // Launch marks a grenade busy at once, so no grenade is taken twice in one throw.
        auto ready =
            std::find_if(grenades.begin(), grenades.end(),
                         [](const engine::Ref<AbilityGrenadeGrenade>& g) { return g->canBeLaunched; });
        AbilityGrenadeGrenade* used = ready != grenades.end() ? ready->get() : Make(*hero, head);
        // With the default spacing the third grenade leaves 0.2 seconds after the first and flies
        // 1 unit further.
        used->Launch(timeBetweenLaunces * i, xDistanceBetweenGrenades * i);
    }
}

// The attack is read when this is called, which for a grenade is its blast and not its throw. A
// special damage of 40 at a level value of 150 gives 60; without a hero the result is 0.
float AbilityGrenade::Damage() const {
    Character* hero = character.get();
    if (!hero) return 0;
    return Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero->CurrentAttackId(), *hero) *
           CurrentLevelData() / 100;
}

void AbilityGrenade::SquashHero(engine::Vector3 punch, float time, engine::Ease ease) {
    Character* hero = character.get();
    if (!hero) return;
    squash_.Complete();
    squash_ = engine::TransformTweens::PunchScale(hero->transform(), punch, time, 10, 1).SetEase(ease);
}

}  // namespace Orvik::RuntimeFlow
