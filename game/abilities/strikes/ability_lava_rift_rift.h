#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/combat/i_attacker.h"
#include "game/core/utility/i_pool_object.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

class AbilityLavaRift;
class Character;
class Enemy;

// One open strip of lava, taken from the object pool: it strikes the enemies standing in it at its
// opening and then in ticks, keeps them burning while they stay, and goes back to the pool when
// its life is over.
class AbilityLavaRiftRift : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    void Reflect(engine::Fields& f) { f("lavaFx", lavaFx); }

    void Init(AbilityLavaRift& owner, Character& character, engine::Vector3 damageZone, float baseDamage,
              float firstDamageMP, float lifetime, int ticksPerLifetime, float damageMPPerTick);
    // The lava effect to its place at the strip's far end, lying back along the strip.
    void Move(engine::Vector3 position);
    // Strikes every enemy standing in the strip (those destroyed since are skipped).
    void Damage(float damage);
    void Update() override;

    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    void ReturnToPool() override;

    // Whether x lies strictly inside the strip.
    bool Inside(float x) const { return damageZone.x < x && x < damageZone.y; }

    Orvik::FX::FXType lavaFx = Orvik::FX::FXType::LavaRiftBurst_ABGroup_0;
    std::vector<engine::Ref<Enemy>> damaged;
    float damageTime = 0;
    float damageDelta = 0;
    bool active = false;
    // Seconds: summed in double, so that 3 s of 1/60 s frames reach 3 and the rift ticks no seventh time.
    double time = 0;
    engine::Ref<Orvik::FX::FXItem> fx;
    engine::Ref<Character> character;
    engine::Vector3 damageZone{0, 0, 0};  // (lower x, upper x, 0)
    float baseDamage = 0;
    float firstDamageMP = 0;
    float lifetime = 0;
    int ticksPerLifetime = 1;
    float damageMPPerTick = 0;
    engine::Ref<AbilityLavaRift> owner;
    int side = 1;  // the strip's side of the hero at the opening

private:
    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::RuntimeFlow
