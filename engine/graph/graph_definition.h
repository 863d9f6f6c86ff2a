#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/graph/blackboard.h"
#include "engine/graph/graph.h"
#include "engine/graph/node.h"

namespace engine {

class Behaviour;

// What a graph is made of: its graph type with its fields, its nodes in order (type and fields),
// the values bound to their value inputs, the connections between their ports (by identifier)
// and a blackboard. Each Instantiate makes a fresh instance from it. Graph assets are definitions
// loaded from data; code builds them for tests and tools:
//
//   auto def = engine::GraphDefinition::Of<Level>("level graph");
//   size_t launch = def.AddNode<Launch>();
//   size_t landing = def.AddNode<Landing>([](Landing& n) { n.height = 2; });
//   def.Connect(launch, "Launch", landing, "In");
//
// Errors in the wiring (an unknown port, a type mismatch, a port registered twice) are found when
// an instance is built: engine::Exception naming the definition's source and the path of the
// entry, e.g. "graphs/level.json: connections[2].input: node 'landing' (Landing) has no
// input 'Inn'". Validate() builds a throw-away instance to find them up front.
class GraphDefinition {
public:
    using GraphFactory = std::function<std::unique_ptr<Graph>()>;
    using GraphSetup = std::function<void(Graph&)>;
    using NodeFactory = std::function<std::unique_ptr<Node>()>;
    using NodeSetup = std::function<void(Node&)>;
    // Gives the constant for a value input once its type is known; throws engine::Exception with
    // a message (no location) when the value does not fit.
    using ConstantSource = std::function<std::any(const ValueInputBase& input)>;

    // `source` names the definition in messages: the asset's file, or a label for code.
    explicit GraphDefinition(std::string source = "graph");

    // A definition of graph type G, its fields set by `setup` on each instance.
    template <class G>
    static GraphDefinition Of(std::string source, std::function<void(G&)> setup = {}) {
        static_assert(std::is_base_of_v<Graph, G>, "a graph type derives from engine::Graph");
        GraphDefinition def(std::move(source));
        def.SetGraphType(
            engine::TypeName(typeid(G)), [] { return std::make_unique<G>(); },
            setup ? GraphSetup([setup](Graph& g) { setup(static_cast<G&>(g)); }) : GraphSetup());
        return def;
    }

    void SetGraphType(std::string typeName, GraphFactory make, GraphSetup setup = {});
    const std::string& graphTypeName() const { return graphType_; }
    const std::string& source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }

    // Adds a node at the end of the node order; returns its index. `id` names it in the data
    // (default: its index as text).
    template <class N>
    size_t AddNode(std::function<void(N&)> setup = {}, std::string id = {}) {
        static_assert(std::is_base_of_v<Node, N>, "a node type derives from engine::Node");
        return AddNode(
            engine::TypeName(typeid(N)), [] { return std::make_unique<N>(); },
            setup ? NodeSetup([setup](Node& n) { setup(static_cast<N&>(n)); }) : NodeSetup(), std::move(id));
    }
    size_t AddNode(std::string typeName, NodeFactory make, NodeSetup setup = {}, std::string id = {});
    size_t nodeCount() const { return nodes_.size(); }
    // The index of the node with that id, or nodeCount() when there is none.
    size_t FindNode(std::string_view id) const;

    // Binds a value input of a node to a constant, or to a blackboard variable.
    template <class T>
    void SetInputConstant(size_t node, std::string inputId, T value) {
        std::any constant(std::move(value));
        SetInputSource(node, std::move(inputId), [constant](const ValueInputBase&) { return constant; });
    }
    void SetInputSource(size_t node, std::string inputId, ConstantSource source, std::string path = {});
    void SetInputVariable(size_t node, std::string inputId, std::string variable, std::string path = {});

    // Wires an output to an input, by port identifiers. Flow outputs go to flow inputs (an output
    // may lead to several inputs, fired in the order of these calls; several outputs may lead to
    // one input); value outputs to value inputs of the same type (one per input). The paths name
    // the two ends in messages (default "connections[i].output" and "connections[i].input").
    void Connect(size_t from, std::string outputId, size_t to, std::string inputId,
                 std::string outputPath = {}, std::string inputPath = {});

    Blackboard& blackboard() { return blackboard_; }
    const Blackboard& blackboard() const { return blackboard_; }

    // A fresh instance with `agent` (null: an instance that cannot run routines, for checks),
    // its nodes made, their fields set and their ports registered and wired. Not started.
    std::shared_ptr<Graph> Instantiate(Behaviour* agent) const;
    // As Instantiate, refusing (engine::Exception) when the graph type is not a G.
    template <class G>
    std::shared_ptr<G> Instantiate(Behaviour* agent) const {
        auto graph = Instantiate(
            agent, [](const Graph& g) { return dynamic_cast<const G*>(&g) != nullptr; },
            engine::TypeName(typeid(G)));
        return std::static_pointer_cast<G>(graph);
    }
    std::shared_ptr<Graph> Instantiate(Behaviour* agent, const std::function<bool(const Graph&)>& accept,
                                       const std::string& expected) const;
    // Builds and drops an instance; throws what building one would throw.
    void Validate() const;

private:
    struct Binding {
        std::string inputId;
        ConstantSource constant;
        std::string variable;
        std::string path;
    };
    struct NodeEntry {
        std::string type;
        std::string id;
        NodeFactory make;
        NodeSetup setup;
        std::vector<Binding> bindings;
    };
    struct Connection {
        size_t from;
        std::string outputId;
        size_t to;
        std::string inputId;
        std::string outputPath;
        std::string inputPath;
    };
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const;
    std::string Describe(const Node& node) const;
    void Wire(Graph& graph) const;

    std::string source_;
    std::string graphType_;
    GraphFactory makeGraph_;
    GraphSetup setupGraph_;
    std::vector<NodeEntry> nodes_;
    std::vector<Connection> connections_;
    Blackboard blackboard_;
};

}  // namespace engine
