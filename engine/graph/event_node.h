#pragma once

#include "engine/graph/node.h"

namespace engine {

// A node that typed events execute (Graph::SendEvent, Graph::ExecuteEvent): outputs only.
class EventNode : public Node {
public:
    // Run by SendEvent<T>.
    virtual void Execute(Behaviour* /*agent*/, Blackboard& /*blackboard*/) {}
    // Run by ExecuteEvent<T>(sender); without an override it runs the step above.
    virtual void Execute(Object* /*sender*/, Behaviour* agent, Blackboard& blackboard) {
        Execute(agent, blackboard);
    }

private:
    using Node::AddFlowInput;
    using Node::AddValueInput;
};

}  // namespace engine
