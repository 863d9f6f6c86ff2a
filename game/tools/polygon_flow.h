#pragma once

#include "engine/core/routine.h"
#include "engine/graph/flow_node.h"

namespace Orvik::Polygon {

// The test range's fight: on "In" the hero takes taps, and "End" comes only once the application
// has stopped running (checked once a game second), so never while the game runs.
class PolygonFlow : public engine::FlowNode {
public:
    void RegisterPorts() override;

private:
    engine::Routine Run();

    engine::FlowOutput* _end = nullptr;
};

// Reloads the active scene on "In".
class PolygonRestart : public engine::FlowNode {
public:
    void RegisterPorts() override;
};

}  // namespace Orvik::Polygon
