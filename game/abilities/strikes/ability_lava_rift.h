#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/strikes/ability_lava_rift_rift.h"
#include "game/combat/fx_item.h"
#include "game/combat/i_attacker.h"
#include "game/data/damage_data.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// One level of the lava rift.
struct AbilityLavaRiftLevel {
    float lifetime = 3;            // seconds of game time
    int ticksPerLifetime = 7;      // damage ticks over that life
    float damageMPPerTick = 0.2f;  // × the base damage
    float firstDamageMP = 0.7f;    // × the base damage, at the opening

    void Reflect(engine::Fields& f) {
        f("lifetime", lifetime);
        f("ticksPerLifetime", ticksPerLifetime);
        f("damageMPPerTick", damageMPPerTick);
        f("firstDamageMP", firstDamageMP);
    }
};

// A burning enemy: one fire effect on its body, whichever rifts it stands in.
struct EnemyFire {
    EnemyFire(int id, Orvik::FX::FXItem* fire) : id(id), fire(fire) {}

    int id = 0;  // the enemy's instance id
    engine::Ref<Orvik::FX::FXItem> fire;
    // Whether the enemy still exists: the fire of one destroyed in a strip has nobody to leave.
    engine::Ref<Enemy> enemy;
};

// Lava rift: a hit with the chosen combo step opens a strip of lava on the street ahead of the
// hero, which burns and ticks on every enemy standing in it for a few seconds; at most maxCount
// strips are open at a time.
class AbilityLavaRift : public AbilityStackable<AbilityLavaRiftLevel>,
                        public IAbilityInfluenceAttack,
                        public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    // Open strips close with the ability.
    void OnRemove(Character& character) override;
    // The hero's: its hits come from the hero.
    engine::Transform* transform() const override;

    // Opens a rift over the strip of the last opening hit and moves its effect to the far end.
    engine::Routine DoLava();
    // Where the lava effect of a strip opened at heroX towards `direction` shows: its far end, or
    // 1 inside the hero's stretch of street when the far end lies on another.
    float EffectX(float heroX, int direction) const;
    void AddFire(Enemy& enemy);
    void RemoveFire(Enemy& enemy);
    void RemoveRift(AbilityLavaRiftRift& rift);

    float activationDelay = 0;  // seconds (scaled) before the effect moves to the far end
    Orvik::Data::DamageData::ItemID actionPunch = Orvik::Data::DamageData::ItemID::PUNCH_0;
    float damageZoneLength = 4;
    float damageZoneOffset = 0.3f;
    float fxDelay = 0.5f;  // seconds a put-out fire lingers before it goes back to the pool
    engine::Ref<AbilityLavaRiftRift> abilityLavaRiftRift;
    uint16_t maxCount = 2;
    std::vector<engine::Ref<AbilityLavaRiftRift>> rifts;
    std::vector<EnemyFire> fires;
    engine::Ref<Character> character;
    engine::Vector2 damageZone{0, 0};  // (lower x, upper x)
    float baseDamage = 0;

private:
    // Puts out and forgets the fires of enemies that no longer exist.
    void ForgetGoneFires();
};

}  // namespace Orvik::RuntimeFlow
