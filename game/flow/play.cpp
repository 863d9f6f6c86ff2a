#include "game/flow/play.h"

#include "engine/graph/flow.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void Play::RegisterPorts() {
    GraphAs<Location>();  // a level node: refuses any other graph when the graph is built
    out_ = AddFlowOutput("Out");
}

void Play::Execute(engine::Behaviour*, engine::Blackboard&) {
    out_->Fire(engine::Flow());
}

}  // namespace Orvik::RuntimeFlow
