#pragma once

#include "engine/graph/graph.h"

class Runtime;

namespace engine {
class GraphDefinition;
}

namespace Orvik::RuntimeFlow {

// The level graph: one instance runs per load of the game scene, with Runtime as its agent. Besides
// being the graph it will own the level's live objects (hero, enemies, street, screen space); they
// join as the level flow is built. A scene reload discards the instance with the rest of the level.
class Location : public engine::Graph {
public:
    // The graph's agent when it is a Runtime, else null.
    ::Runtime* Runtime() const;

    bool IsWaveActive() const { return isWaveActive; }
    void SetIsWaveActive(bool active) { isWaveActive = active; }

    // Whether a graph definition (a location record's asset) makes Location graphs.
    static bool IsLocationDefinition(const engine::GraphDefinition& definition);

    bool isWaveActive = false;
    bool isBonus = false;
    bool isHard = false;
    int droppedCount = 0;
    int enemyCounter = 0;
};

}  // namespace Orvik::RuntimeFlow
