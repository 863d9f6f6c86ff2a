/*
 * Carries flows from outputs to inputs and binds value inputs to their source. Fire calls each
 * wired input in turn with the same flow, and Call runs that input's handler under Guard so that a
 * failure stays with it. Value inputs take a constant, a variable or a connection, each accepted
 * only if its type is exactly the input's, and source_ records which one to read.
 */
#include "engine/graph/port.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/graph/graph.h"
#include "engine/graph/node.h"
#include "engine/graph/value_type.h"

namespace engine {

bool FlowInput::Call(Flow& flow) const {
    if (!handler_) return true;
    return Guard(node().name(), [&] { handler_(flow); });
}

namespace {
// Outputs fired inside one another's handlers. A graph whose wiring loops back without a wait
// would otherwise recurse until the stack runs out.
int g_fireDepth = 0;
constexpr int kMaxFireDepth = 200;
}  // namespace

void FlowOutput::Fire(Flow& flow) const {
    // The outermost Fire sees depth 0 and the 200th nested one sees 199 and still runs; the next
    // sees 200 and is refused.
    if (g_fireDepth >= kMaxFireDepth) {
        Log::Error(node().name() + ": flow output '" + id() +
                   "' not fired: the wiring loops back on itself " + std::to_string(kMaxFireDepth) +
                   " outputs deep without waiting");
        return;
    }
    ++g_fireDepth;
    // Lowers the depth on every way out, including the return in the loop; it runs after hold is
    // released and touches only the global, so this output may be gone by then.
    struct Unwind {
        ~Unwind() { --g_fireDepth; }
    } unwind;
    Graph& graph = node().graph();
    // A handler may stop the graph and its owner may drop it; the nodes stay until we are done.
    auto hold = graph.weak_from_this().lock();
    for (FlowInput* input : targets_) {
        if (!graph.IsRunning()) return;
        input->Call(flow);
    }
}

void ValueInputBase::SetConstant(const std::any& value) {
    // Exact match with no conversion: an int constant is refused by a float input.
    if (value.type() != type_)
        throw Exception("the constant is of type " + ValueTypeName(value.type()) + ", the input takes " +
                        ValueTypeName(type_));
    StoreConstant(value);
    source_ = Source::Constant;
}

void ValueInputBase::BindVariable(const std::string& name, const Blackboard& blackboard) {
    const std::type_info* type = blackboard.VariableType(name);
    if (!type) throw Exception("the blackboard has no variable '" + name + "'");
    if (*type != type_)
        throw Exception("blackboard variable '" + name + "' is of type " + ValueTypeName(*type) +
                        ", the input takes " + ValueTypeName(type_));
    variable_ = name;
    source_ = Source::Variable;
}

void ValueInputBase::Connect(const ValueOutputBase& output) {
    if (connection_) throw Exception("the input already has a connection");
    if (output.valueType() != type_)
        throw Exception("the output gives " + ValueTypeName(output.valueType()) + ", the input takes " +
                        ValueTypeName(type_));
    connection_ = &output;
    source_ = Source::Connection;
}

const Blackboard& ValueInputBase::blackboard() const {
    return node().blackboard();
}

}  // namespace engine
