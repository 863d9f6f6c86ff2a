#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/cold_tint.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/combat/affector.h"
#include "game/combat/i_attacker.h"
#include "game/core/utility/i_pool_object.h"
#include "game/data/damage_data.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// A pooled frost wave: it runs out from where it was cast along the curve, striking each enemy of
// its side once, giving it the status effect and the cold tint. At its end its frost effect plays
// out where it is, the struck enemies thaw after a while, and it goes back to the pool.
class AbilityFrostWaveWave : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    void Reflect(engine::Fields& f);

    void Init(float damage, engine::Vector2Int direction, Character* caster, float maxDistance,
              float maxLifetime, const engine::AnimationCurve& positionCurve);
    void Update() override;

    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    // The frost effect is let go to play out; after `destructionDelay` the struck enemies thaw
    // over the tint's change time, and then the wave goes back to the pool, its list empty.
    void ReturnToPool() override;

    float hitOffset = 0.1f;
    engine::Ref<Affector> affector;  // may be empty
    float destructionDelay = 0;
    float _frozenSaturation = 0.2f;
    float _frozenModR = -0.31f, _frozenModG = 0, _frozenModB = 0.31f;
    float _coldTintChangeTime = 1;
    engine::Ref<engine::ParticleSystem> fx;

    engine::Ref<Character> caster;
    float maxDistance = 0;
    float maxLifetime = 0;
    engine::AnimationCurve positionCurve;
    float damage = 0;
    engine::Vector3 direction{0, 0, 0};
    int intDirection = 0;
    engine::Vector3 castPosition{0, 0, 0};
    float lifetime = 0;
    bool destroying = false;
    std::vector<engine::Ref<Enemy>> _affectedEnemies;

private:
    ColdTint Tint() const;

    engine::Ref<engine::GameObject> _template;
    engine::Tween thaw_;
};

// Frost wave: every enemy struck by the combo step `castOnAttack` sends a frost wave from the
// hero along the attacked side, dealing the level's percent of a base punch roll.
class AbilityFrostWave : public AbilityStackable<float>, public IAbilityInfluenceAttack, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    // Two waves are made in advance.
    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    engine::Transform* transform() const override;

    engine::AnimationCurve PositionCurve;
    float maxDistance = 4;
    float maxLifetime = 2;  // seconds of game time
    Orvik::Data::DamageData::ItemID castOnAttack = Orvik::Data::DamageData::ItemID::PUNCH_3;
    float damageMultiplyer = 1;
    engine::Ref<AbilityFrostWaveWave> _wavePrefab;
    engine::Ref<Character> character;
    engine::Ref<AbilityFrostWaveWave> wave;  // the last one released
};

}  // namespace Orvik::RuntimeFlow
