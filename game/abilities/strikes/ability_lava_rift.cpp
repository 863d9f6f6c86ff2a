/*
 * Opens lava rifts from the pool ahead of the hero and keeps the fires on burning enemies.
 * Influnce checks the number of open rifts and the attack, stores the damage zone and base damage
 * in the ability, and starts DoLava, which passes them to a pooled rift. The lists rifts and fires
 * are the shared state: RemoveRift takes a closed rift out, while AddFire and RemoveFire keep one
 * fire entry per enemy. Fires whose enemy has vanished are swept up whenever a rift is removed and
 * when the ability goes.
 */
#include "game/abilities/strikes/ability_lava_rift.h"

#include <algorithm>
#include <utility>

#include "engine/assets/field_context.h"
#include "engine/core/format.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

void AbilityLavaRift::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("activationDelay", activationDelay);
    f("actionPunch", actionPunch);
    f("damageZoneLength", damageZoneLength);
    f("damageZoneOffset", damageZoneOffset);
    f("fxDelay", fxDelay);
    f("abilityLavaRiftRift", abilityLavaRiftRift);
    f("maxCount", maxCount);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!abilityLavaRiftRift)
                ctx->FailAt("abilityLavaRiftRift", "the lava rift needs its rift template");
            // The message counts levels from 1, so progression[0] is reported as level 1.
            for (size_t i = 0; i < progression.size(); ++i)
                if (progression[i].ticksPerLifetime < 1)
                    ctx->FailAt(
                        engine::Format("progression[{0}].ticksPerLifetime", i),
                        engine::Format("level {0} ticks {1} times a rift; a rift must tick at least once",
                                       i + 1, progression[i].ticksPerLifetime));
        });
}

engine::Transform* AbilityLavaRift::transform() const {
    Character* hero = character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilityLavaRift::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable::OnAdd(hero, playAddFx);
    character = &hero;
    rifts.clear();
    fires.clear();
}

void AbilityLavaRift::OnRemove(Character& hero) {
    AbilityStackable::OnRemove(hero);
    // Each closing rift leaves the list.
    const std::vector<engine::Ref<AbilityLavaRiftRift>> open = rifts;
    for (const auto& ref : open)
        if (AbilityLavaRiftRift* rift = ref.get(); rift && rift->active) rift->ReturnToPool();
    rifts.clear();
    ForgetGoneFires();
}

void AbilityLavaRift::Influnce(Character& hero, Enemy&, float) {
    // Vanished rifts are dropped before counting, or they would use up places under maxCount for
    // good.
    std::erase_if(rifts, [](const engine::Ref<AbilityLavaRiftRift>& r) { return !r; });
    if (rifts.size() >= maxCount) return;
    character = &hero;
    // The roll is for PUNCH_0 whatever attack set this off; the level's multipliers are handed to
    // the rift separately.
    baseDamage = Orvik::Data::DB::Instance()->damage()->GetBaseDamage(
        Orvik::Data::DamageData::ItemID::PUNCH_0, hero.Abilities());
    if (hero.CurrentAttackId() != actionPunch) return;
    const float x0 = hero.transform()->position().x;
    const float d = static_cast<float>(hero.Direction().x);
    // Facing left gives the bounds in falling order, hence the swap. From 10 with offset 1 and
    // length 3 they come out as 9 and 6, and are stored as 6 and 9.
    damageZone = {x0 + damageZoneOffset * d, x0 + (damageZoneOffset + damageZoneLength) * d};
    if (damageZone.x > damageZone.y) std::swap(damageZone.x, damageZone.y);
    hero.StartRoutine(DoLava());
}

// Gives the far end of the zone, or a point next to a bound when that end lies in another vertical
// span. From 10 facing right with offset 1 and length 3 the end is 14; if the span there begins at
// 12, the effect goes to 11. Facing left the end is 6; if the hero's own span begins at 8, it goes
// to 9.
float AbilityLavaRift::EffectX(float heroX, int direction) const {
    const float sign = direction < 0 ? -1.0f : direction > 0 ? 1.0f : 0.0f;
    const float end = heroX + sign * (damageZoneOffset + damageZoneLength);
    Character* hero = character.get();
    Location* location = hero ? hero->GetLocation() : nullptr;
    ::World* world = location ? location->World() : nullptr;
    if (!world) return end;
    const auto under = world->GetVerticalDomain(heroX);
    const auto there = world->GetVerticalDomain(end);
    // Either span may be missing (a point exactly on a bound, or beyond the profile): the effect
    // then stays at the far end rather than move by a bound that is not there.
    if (!under || !there || under == there) return end;
    return direction > 0 ? there->leftBound - 1 : under->leftBound + 1;
}

engine::Routine AbilityLavaRift::DoLava() {
    Character* hero = character.get();
    if (!hero || !abilityLavaRiftRift) co_return;
    const engine::Vector3 at = hero->transform()->position();
    // Fixed before the wait, so a hero who turns or walks on meanwhile does not change where the
    // effect goes.
    const engine::Vector3 end(EffectX(at.x, hero->Direction().x), at.y, at.z);
    Runtime* runtime = Runtime::Instance();
    engine::GameObject* made =
        Pool::Instance()->Get(abilityLavaRiftRift->gameObject(), runtime ? runtime->transform() : nullptr, at,
                              engine::QuaternionIdentity);
    // This reference belongs to the ability, so it must not be used after the wait below.
    const AbilityLavaRiftLevel& level = CurrentLevelData();
    engine::Ref<AbilityLavaRiftRift> rift = made->GetComponent<AbilityLavaRiftRift>();
    rift->Init(*this, *hero, {damageZone.x, damageZone.y, 0}, baseDamage, level.firstDamageMP, level.lifetime,
               level.ticksPerLifetime, level.damageMPPerTick);
    rifts.push_back(rift);
    // No wait at all without a delay: the effect shows at its place from the first frame.
    if (activationDelay > 0) co_await engine::Seconds(activationDelay);
    // Only what the routine holds from here on: the ability may have gone during the wait.
    if (AbilityLavaRiftRift* open = rift.get(); open && open->active) open->Move(end);
}

// The instance id is the key, so an enemy already burning gets no second fire. The entry is stored
// even when the pool gives no effect, and then holds back further tries until RemoveFire.
void AbilityLavaRift::AddFire(Enemy& enemy) {
    const int id = enemy.GetInstanceID();
    if (std::any_of(fires.begin(), fires.end(), [id](const EnemyFire& f) { return f.id == id; })) return;
    engine::Transform* body = StrikeSteps::BoneOr(enemy.Ragdoll(), BoneType::Body, enemy.transform());
    Orvik::FX::FXItem* fire = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::LavaFire, body);
    if (fire) fire->EnableEmission(true);
    EnemyFire entry(id, fire);
    entry.enemy = &enemy;
    fires.push_back(std::move(entry));
}

void AbilityLavaRift::RemoveFire(Enemy& enemy) {
    const int id = enemy.GetInstanceID();
    auto found = std::find_if(fires.begin(), fires.end(), [id](const EnemyFire& f) { return f.id == id; });
    if (found == fires.end()) return;
    // Taken out before the erase, which ends the entry that found points to.
    Orvik::FX::FXItem* fire = found->fire.get();
    fires.erase(found);
    if (!fire) return;
    // Emission stops first and the effect goes back after fxDelay, which leaves the particles
    // already in the air time to fade.
    fire->EnableEmission(false);
    Orvik::FX::FXPool::Instance()->Push(fire, fxDelay, nullptr);
}

void AbilityLavaRift::RemoveRift(AbilityLavaRiftRift& rift) {
    std::erase_if(rifts, [&](const engine::Ref<AbilityLavaRiftRift>& r) { return !r || r.get() == &rift; });
    ForgetGoneFires();
}

void AbilityLavaRift::ForgetGoneFires() {
    std::erase_if(fires, [&](const EnemyFire& f) {
        // RemoveFire needs a living enemy, so a fire whose enemy is gone can only be given back
        // here, and at once. Entries of living enemies stay.
        if (f.enemy) return false;
        if (Orvik::FX::FXItem* fire = f.fire.get()) Orvik::FX::FXPool::Instance()->Push(fire);
        return true;
    });
}

}  // namespace Orvik::RuntimeFlow
