#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "game/combat/drop_pickup.h"

namespace Orvik::RuntimeFlow {

// The heart: heals the hero by a share of its maximum health that the hero base's HEARTS level
// sets.
class DropHeart : public DropPickup {
public:
    void Reflect(engine::Fields& f);

    // Percent of the maximum health: the HEARTS progression entry at the saved level (level 2
    // reads entry 2, while the drop manager took template 1 for it).
    float hpPercent() const;

    void StartIdleSequence() override;

    // Editor-set.
    int heartLevel = 0;                 // the level the template stands for; the heal reads the saved one
    engine::Vector2 rotateRange{0, 0};  // degrees
    float rotateTime = 0.5f;
    float addedPosY = 1;
    float moveYTime = 1;
    engine::Ease easeMove = engine::Ease::InOutSine;
    engine::Ease easeRot = engine::Ease::InOutSine;

    float generatedRotateAngle = 0;

protected:
    void DrawSway() override;
    void Apply(Character& hero) override;
};

}  // namespace Orvik::RuntimeFlow
