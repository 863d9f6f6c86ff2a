#pragma once

#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The hero's landing. So far the choice of the level's spawn x, which the level launch makes
// before the booster box and the street; the landing node itself joins with the landing.
class SpawnCharacter : public engine::FlowNode {
public:
    // The spawn x of the current level.
    static float nextSpawnPoint() { return NextSpawnPoint; }
    // Chooses and stores the spawn x from the current location's positions and places the
    // camera for it. With several positions the saved Inventory.Point walks through them, one per
    // level, starting again after the last; a single position leaves Point alone; a location
    // without positions is a data error (logged) and spawns at 0.
    static float SetNextSpawnPoint();

    // Kept across scene loads.
    static float NextSpawnPoint;
};

}  // namespace Orvik::RuntimeFlow
