#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "game/combat/i_attacker.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

class Character;

// A mine a backdash leaves on the street: it goes off when an enemy comes within its trigger range
// or when its fuse (game time) runs out, strikes every enemy within its blast range, flings the
// ones it kills and is gone. A blast out of the camera's view shows at the screen edge on its side.
class AbilityBackdashMineMine : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void Setup(Character& character);
    void Update() override;
    // The blast: its effect, the damage, then the mine is destroyed.
    engine::Routine Explode();
    engine::Transform* transform() const override { return Behaviour::transform(); }

    engine::Ref<Character> _character;
    Orvik::FX::FXType _fxExplode = Orvik::FX::FXType::GrenadeThugExplosion;
    Orvik::FX::FXType _fxOffScreenExplode = Orvik::FX::FXType::GrenadeThugExplosion;
    float _fxOffScreenOffset = 1;  // screen-space units from the edge
    float radiusTrigger = 1;
    float radiusDamage = 2;
    float damage = 50;
    float timer = 3;  // seconds of game time left
    float physicForce = 50;
    float directionForceX = 20;
    float directionForceZ = 20;
    engine::Vector2 offsets{0, 0};  // x shift of the edge effect: x at the left edge, y at the right
    bool _isExplode = false;

private:
    void PlayBlastEffect();
};

}  // namespace Orvik::RuntimeFlow
