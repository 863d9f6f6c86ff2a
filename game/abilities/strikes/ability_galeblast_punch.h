#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// The shock wave of the galeblast punch: it runs out from the hero along the curve (and back, as
// the curve says), striking and pushing each enemy of its side once per way, and ends after its
// lifetime of game time.
class AbilityGaleblastPunchWave : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        f("maxDistance", maxDistance);
        f("pushForce", pushForce);
        f("hitOffset", hitOffset);
    }

    void Init(float damage, engine::Vector2Int direction, engine::Transform* follow, float maxDistance,
              float pushForce, float maxLifetime, const engine::AnimationCurve& positionCurve);
    void Update() override;
    engine::Transform* transform() const override { return Behaviour::transform(); }

    float maxDistance = 10;
    float pushForce = 1;
    float hitOffset = 0.1f;
    float maxLifetime = 0;
    engine::AnimationCurve positionCurve;
    float damage = 0;
    engine::Vector2Int direction{0, 0};  // the way it travels now
    float lifetime = 0;
    float startDirection = 0;  // +1 or -1: the side it went out to
    std::vector<engine::Ref<Enemy>> _affectedEnemies;
    engine::Ref<engine::Transform> follow;
    float lastPosition = 0;  // x at the start of the frame

private:
    void Face();
};

// Galeblast punch: a hit sends a shock wave along the attacked side, at most once per `delay`
// seconds; it deals the level's percent of a base punch roll to each enemy it strikes.
class AbilityGaleblastPunch : public AbilityStackable<float>,
                              public IAbilityInfluenceAttack,
                              public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void Influnce(Character& character, Enemy& enemy, float damage) override;
    engine::Transform* transform() const override;

    engine::AnimationCurve PositionCurve;  // offset over the normalised lifetime, × maxDistance
    float maxDistance = 4;
    float pushForce = 1;
    float maxLifetime = 2;  // seconds of game time
    float delay = 1.5f;     // seconds of engine time between two waves
    float damageMultiplyer = 1;
    engine::Ref<AbilityGaleblastPunchWave> _wavePrefab;
    engine::Ref<Character> character;
    float lastTime = 0;

    static constexpr const char* SoundName = "soundwave_attack";
};

}  // namespace Orvik::RuntimeFlow
