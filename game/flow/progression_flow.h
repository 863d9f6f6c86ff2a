#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// Runs the level script's waves, command by command, each command's routine on Runtime, then
// leaves through "Ability" after an ability level and through "End" after any other. Its own
// routine runs on Runtime too, so the win's stop of Runtime's routines ends it with the commands.
class ProgressionFlow : public engine::FlowNode {
public:
    void RegisterPorts() override;

    void Launch(engine::Flow& flow);

private:
    // Holds the node weakly: the graph may go while Runtime's routines run on.
    static engine::Routine LaunchCorotine(engine::Ref<ProgressionFlow> self, engine::Flow flow);

    engine::FlowOutput* _end = nullptr;
    engine::FlowOutput* _ability = nullptr;
    // The waves being run: a start while they run (a graph that loops back) is refused.
    engine::RoutineHandle running_;
};

}  // namespace Orvik::RuntimeFlow
