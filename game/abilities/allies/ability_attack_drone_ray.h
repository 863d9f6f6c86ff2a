#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/combat/fx_item.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The drone's beam: from the drone down to a fixed ground point, it burns every enemy of the
// hero's side queues within `damageRadius` of that point along x, on entering and then once per
// `attackTime`, for `shotTime`; then it fades and raises rayEnd. One ray belongs to one drone and
// is reused for every shot.
class AbilityAttackDroneRay : public engine::Behaviour, public IAttacker {
public:
    struct RayAttack {
        engine::Ref<Enemy> target;
        float passedAttackTime = 0;  // seconds since its last tick
    };

    void Reflect(engine::Fields& f) { f("waitDelay", waitDelay); }

    void Init(float damage, float damageRadius, float shotTime, float attackTime);
    // Whose side queues the ray burns; the drone sets it, else the current location's hero.
    void SetCharacter(Character* character) { _character = character; }
    // A new shot at that ground point, of the full shotTime and with no entries left over from an
    // earlier shot that the drone stopped early.
    void Shoot(engine::Vector3 target);
    // Ends the shot: the beam fades for waitDelay seconds, then rayEnd. Nothing when not firing.
    void StopRay();

    void Update() override;
    engine::Transform* transform() const override { return Behaviour::transform(); }

    bool CanAttack() const { return canAttack; }

    float waitDelay = 0.5f;  // seconds
    bool canAttack = false;
    float damage = 0;
    float damageRadius = 0;
    float shotTime = 0;
    float passedShotTime = 0;
    float attackTime = 0;
    std::vector<RayAttack> attacks;
    engine::Vector3 targetPosition{0, 0, 0};
    float rayHeight = 0;
    engine::Ref<Orvik::FX::FXItem> rayFx;
    engine::Ref<Orvik::FX::FXItem> rayImpactFx;
    engine::Event<> rayEnd;
    engine::Tween waitTween;

private:
    Character* HeroOfRay() const;

    engine::Ref<Character> _character;
};

}  // namespace Orvik::RuntimeFlow
