#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The branch after the landing. While the first fight is still due (at most one level completed,
// the stage not yet saved) it installs the first-fight tutorial under the street. A first session
// then goes straight into the fight ("FTUE", after opening input, starting the level music,
// building the loadout and releasing the camera); every later one to the lobby of its kind,
// "Normal" or "Hard".
class FTUE : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) { f("wait", wait); }

    void RegisterPorts() override;

    float wait = 0;  // seconds of game time before "FTUE"

private:
    engine::Routine Process(engine::Flow flow);

    engine::FlowOutput* _fute = nullptr;
    engine::FlowOutput* _normal = nullptr;
    engine::FlowOutput* _hard = nullptr;
};

}  // namespace Orvik::RuntimeFlow
