#pragma once

#include "engine/graph/event_node.h"

namespace Orvik::RuntimeFlow {

// The player pressed Play: Runtime::Play sends the level graph this typed event, and the lobby
// that waits for it is wired to "Out".
class Play : public engine::EventNode {
public:
    void RegisterPorts() override;
    void Execute(engine::Behaviour* agent, engine::Blackboard& blackboard) override;

private:
    engine::FlowOutput* out_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
