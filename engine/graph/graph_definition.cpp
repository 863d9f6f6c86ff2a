/*
 * Holds the recipe for a graph and makes wired instances from it. Adding nodes, inputs and
 * connections only records factories, port names and error paths; ports are looked up during
 * instantiation. That makes the graph, then the nodes, registers the ports of all nodes, and
 * finally applies bindings and connections. Failures in setup, registration and wiring are
 * rethrown with the source and the path of the part at fault. Node indices tie it all together, so
 * nodes keep the order in which they were added.
 */
#include "engine/graph/graph_definition.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"

namespace engine {

namespace {

// Rethrows the error to get at its text. The pointer must not be null, which holds for callers
// inside a catch block; anything not derived from std::exception gets the fixed text.
std::string MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

std::string NodePath(size_t index) {
    return "nodes[" + std::to_string(index) + "]";
}

}  // namespace

GraphDefinition::GraphDefinition(std::string source)
    : source_(std::move(source)), graphType_("Graph"), makeGraph_([] { return std::make_unique<Graph>(); }) {}

// Replaces the factory and the setup together, so a setup given earlier does not survive a change
// of type.
void GraphDefinition::SetGraphType(std::string typeName, GraphFactory make, GraphSetup setup) {
    graphType_ = std::move(typeName);
    makeGraph_ = std::move(make);
    setupGraph_ = std::move(setup);
}

// The returned index is what the input and connection calls take. Ids are not checked for
// duplicates here; FindNode returns the first match.
size_t GraphDefinition::AddNode(std::string typeName, NodeFactory make, NodeSetup setup, std::string id) {
    const size_t index = nodes_.size();
    if (id.empty()) id = std::to_string(index);
    nodes_.push_back({std::move(typeName), std::move(id), std::move(make), std::move(setup), {}});
    return index;
}

// Returns the node count when nothing matches, so callers compare with that before using the
// result as an index.
size_t GraphDefinition::FindNode(std::string_view id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return i;
    return nodes_.size();
}

void GraphDefinition::SetInputSource(size_t node, std::string inputId, ConstantSource source,
                                     std::string path) {
    if (node >= nodes_.size()) throw Exception(source_ + ": no node " + std::to_string(node));
    // The path has to be built before the id is moved into the binding below.
    if (path.empty()) path = NodePath(node) + ".inputs." + inputId;
    nodes_[node].bindings.push_back({std::move(inputId), std::move(source), {}, std::move(path)});
}

void GraphDefinition::SetInputVariable(size_t node, std::string inputId, std::string variable,
                                       std::string path) {
    if (node >= nodes_.size()) throw Exception(source_ + ": no node " + std::to_string(node));
    if (path.empty()) path = NodePath(node) + ".inputs." + inputId;
    // The constant source is left empty on purpose: Wire takes a binding without one as a variable
    // binding.
    nodes_[node].bindings.push_back({std::move(inputId), {}, std::move(variable), std::move(path)});
}

// Both indices are checked here, which lets Wire use them directly. An empty path defaults to the
// position, so the first connection reports as "connections[0].output".
void GraphDefinition::Connect(size_t from, std::string outputId, size_t to, std::string inputId,
                              std::string outputPath, std::string inputPath) {
    const std::string at = "connections[" + std::to_string(connections_.size()) + "]";
    if (outputPath.empty()) outputPath = at + ".output";
    if (inputPath.empty()) inputPath = at + ".input";
    if (from >= nodes_.size())
        throw Exception(source_ + ": " + outputPath + ": no node " + std::to_string(from));
    if (to >= nodes_.size()) throw Exception(source_ + ": " + inputPath + ": no node " + std::to_string(to));
    connections_.push_back(
        {from, std::move(outputId), to, std::move(inputId), std::move(outputPath), std::move(inputPath)});
}

std::shared_ptr<Graph> GraphDefinition::Instantiate(Behaviour* agent) const {
    return Instantiate(agent, {}, {});
}

// An empty `accept` skips the type check; `expected` serves only as the wanted type's name in the
// error. Any exception on the way destroys the partly built graph.
std::shared_ptr<Graph> GraphDefinition::Instantiate(Behaviour* agent,
                                                    const std::function<bool(const Graph&)>& accept,
                                                    const std::string& expected) const {
    // Shared ownership starts before any setup or registration code runs, so shared_from_this
    // already works there.
    std::shared_ptr<Graph> graph(makeGraph_());
    if (accept && !accept(*graph)) Fail("graph.type", "graph type '" + graphType_ + "' is not a " + expected);
    graph->definition_ = this;
    graph->agent_ = Ref<Behaviour>(agent);
    // The blackboard is filled before setup and wiring, since variable bindings are made against
    // the instance's own one.
    graph->blackboard_ = blackboard_;
    graph->SetName(source_);
    if (setupGraph_) {
        try {
            setupGraph_(*graph);
        } catch (...) {
            Fail("graph", MessageOf(std::current_exception()));
        }
    }

    for (size_t i = 0; i < nodes_.size(); ++i) {
        std::unique_ptr<Node> node = nodes_[i].make();
        // The node knows its graph, index and id before its setup runs, but it joins the graph's
        // list only afterwards.
        node->graph_ = graph.get();
        node->index_ = i;
        node->id_ = nodes_[i].id;
        node->SetName(engine::TypeName(typeid(*node)));
        if (nodes_[i].setup) {
            try {
                nodes_[i].setup(*node);
            } catch (...) {
                Fail(NodePath(i), MessageOf(std::current_exception()));
            }
        }
        graph->nodes_.push_back(std::move(node));
    }

    // Every node registers before anything is wired: a registration may act on the graph, and
    // the ports of a node may depend on its fields.
    for (auto& node : graph->nodes_) {
        // The flag is true only while this node's RegisterPorts runs, and it is cleared on the
        // failure path too.
        node->registering_ = true;
        try {
            node->RegisterPorts();
        } catch (...) {
            node->registering_ = false;
            Fail(NodePath(node->index_), Describe(*node) + ": " + MessageOf(std::current_exception()));
        }
        node->registering_ = false;
    }

    Wire(*graph);
    return graph;
}

// Bindings go first because the connection pass looks at the source an input already has.
// Definition and instance share node order, so index i means the same node in both.
void GraphDefinition::Wire(Graph& graph) const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Node& node = *graph.nodes_[i];
        for (const Binding& b : nodes_[i].bindings) {
            Port* port = node.FindInput(b.inputId);
            // The kind is tested before the cast; a flow input of that name is reported as if
            // there were no such value input.
            if (!port || port->kind() != PortKind::ValueInput)
                Fail(b.path, Describe(node) + " has no value input '" + b.inputId + "'");
            auto& input = static_cast<ValueInputBase&>(*port);
            try {
                // The source receives the input itself so that it can produce a value of the
                // port's type.
                if (b.constant)
                    input.SetConstant(b.constant(input));
                else
                    input.BindVariable(b.variable, graph.blackboard_);
            } catch (...) {
                Fail(b.path, MessageOf(std::current_exception()));
            }
        }
    }

    for (const Connection& c : connections_) {
        Node& from = *graph.nodes_[c.from];
        Node& to = *graph.nodes_[c.to];
        Port* out = from.FindOutput(c.outputId);
        if (!out) Fail(c.outputPath, Describe(from) + " has no output '" + c.outputId + "'");
        Port* in = to.FindInput(c.inputId);
        if (!in) Fail(c.inputPath, Describe(to) + " has no input '" + c.inputId + "'");
        if (out->kind() == PortKind::FlowOutput) {
            if (in->kind() != PortKind::FlowInput)
                Fail(c.inputPath, "flow output '" + c.outputId + "' cannot lead to value input '" +
                                      c.inputId + "' of " + Describe(to));
            auto& targets = static_cast<FlowOutput*>(out)->targets_;
            auto* target = static_cast<FlowInput*>(in);
            // One flow output may lead to several inputs, kept in connection order, but the same
            // pair may be wired only once.
            if (std::find(targets.begin(), targets.end(), target) != targets.end())
                Fail(c.inputPath, "output '" + c.outputId + "' of " + Describe(from) +
                                      " is already wired to input '" + c.inputId + "' of " + Describe(to));
            targets.push_back(target);
            continue;
        }
        if (in->kind() != PortKind::ValueInput)
            Fail(c.inputPath, "value output '" + c.outputId + "' cannot lead to flow input '" + c.inputId +
                                  "' of " + Describe(to));
        // The output is not a flow output at this point, so both ends are treated as value ports.
        auto& input = static_cast<ValueInputBase&>(*in);
        // An input bound to a variable refuses a connection; one that holds a constant is not
        // refused by this test.
        if (input.source() == ValueInputBase::Source::Variable)
            Fail(c.inputPath, "input '" + c.inputId + "' of " + Describe(to) +
                                  " already reads blackboard variable '" + input.variable() + "'");
        try {
            input.Connect(static_cast<ValueOutputBase&>(*out));
        } catch (...) {
            Fail(c.inputPath, MessageOf(std::current_exception()));
        }
    }
}

// Runs every factory, setup and port registration with a null agent, so those must cope without
// one. The instance is dropped at once.
void GraphDefinition::Validate() const {
    Instantiate(nullptr);
}

// Does not return, which callers rely on when they use a pointer right after testing it. Source
// "door" and path "nodes[2]" give "door: nodes[2]: " and the message.
void GraphDefinition::Fail(const std::string& path, const std::string& message) const {
    throw Exception(source_ + ": " + path + ": " + message);
}

// Uses the name given in Instantiate, for example "node 'launch' (Launch)".
std::string GraphDefinition::Describe(const Node& node) const {
    return "node '" + node.id() + "' (" + node.name() + ")";
}

}  // namespace engine
