#pragma once

#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The lobby: the level stands here after its launch until the player presses Play ("Start", wired
// from the Play event), then leads on through "Out" with input open. The hero's lobby pose, the
// camera's exit, the hard-level lobby and the talent exit join here with the hero.
class Cutscene : public engine::FlowNode {
public:
    void RegisterPorts() override;

    // True while a lobby waits for "Start".
    bool IsWaitingStart() const { return _isWaitStart && processRoutine.IsRunning(); }

    bool _isWaitStart = true;

private:
    engine::Routine Lobby();

    engine::FlowOutput* _out = nullptr;
    engine::Flow _flow;
    engine::RoutineHandle processRoutine;
};

}  // namespace Orvik::RuntimeFlow
