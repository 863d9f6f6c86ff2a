#pragma once

#include "engine/assets/fields.h"
#include "game/combat/drop_pickup.h"

namespace Orvik::RuntimeFlow {

// The weapon pickup: puts a weapon in the hero's hand for as many hits as its entry of the
// WEAPONS progression gives. It vanishes at once while the ability machine runs or the hero
// strikes the hero pose, and is picked up only while the input is on (its timer runs meanwhile).
class DropWeapon : public DropPickup {
public:
    void Reflect(engine::Fields& f);

    // Bobs by yOffset and turns once round per loop.
    void StartIdleSequence() override;

    // Editor-set.
    int weaponLevel = 0;  // the entry of the WEAPONS progression it gives
    float animTime = 1.5f;
    float yOffset = 0.2f;

protected:
    float VisualHeight() const override;
    bool VanishesNow(Character& hero) const override;
    bool CanPickUp() const override;
    void Apply(Character& hero) override;
};

}  // namespace Orvik::RuntimeFlow
