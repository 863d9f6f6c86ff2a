#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "game/combat/drop_pickup.h"

namespace Orvik::RuntimeFlow {

// The berserk pickup: puts the hero into the berserk punch state for as many hits as its entry
// of the BERSERK progression gives.
class DropBerserk : public DropPickup {
public:
    void Reflect(engine::Fields& f);

    void StartIdleSequence() override;

    // Editor-set.
    int berserkLevel = 0;               // the entry of the BERSERK progression it gives
    engine::Vector2 rotateRange{0, 0};  // degrees
    float rotateTime = 0.5f;
    float addedPosY = 1;
    float moveYTime = 1;
    engine::Ease easeMove = engine::Ease::Linear;

    float generatedRotateAngle = 0;

protected:
    void DrawSway() override;
    void Apply(Character& hero) override;
};

}  // namespace Orvik::RuntimeFlow
