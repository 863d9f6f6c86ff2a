#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_definition.h"
#include "engine/graph/node.h"

namespace engine {

class GraphAsset;

namespace detail {

// The members of a graph file as read. Each knows its asset: whichever is read first schedules
// the asset's build for the end of the read.
struct GraphFilePart {
    GraphAsset* owner = nullptr;
};
struct GraphFileGraph : GraphFilePart {
    std::unique_ptr<Graph> prototype;  // the graph type with its fields
};
struct GraphFileVariable {
    std::string name;
    std::string type;
    std::any value;
};
struct GraphFileBlackboard : GraphFilePart {
    std::vector<GraphFileVariable> variables;
};
struct GraphFileInput {
    std::string id;
    std::string variable;                          // bound to a blackboard variable, or
    std::shared_ptr<const JsonDocument> constant;  // a constant, read once the input's type is known
};
struct GraphFileNode {
    std::string id;
    std::unique_ptr<Node> prototype;  // the node type with its fields
    std::vector<GraphFileInput> inputs;
};
struct GraphFileNodes : GraphFilePart {
    std::vector<GraphFileNode> nodes;
};
struct GraphFileConnection {
    std::string from, output, to, input;
};
struct GraphFileConnections : GraphFilePart {
    std::vector<GraphFileConnection> connections;
};

}  // namespace detail

// A flow graph as data: a file under assets/graphs/ of type "FlowGraph".
//
//   {
//     "type": "FlowGraph",
//     "graph": {"type": "Level", ...its fields},         // default: a plain Graph
//     "blackboard": [{"name": "speed", "type": "float", "value": 2.5}],
//     "nodes": [
//       {"id": "launch", "type": "Launch", ...its fields},
//       {"id": "switch", "type": "Switch", "cases": [1, 2],
//        "inputs": {"Index": 1}},                        // or {"Index": {"variable": "level"}}
//       ...
//     ],
//     "connections": [{"from": "launch", "output": "Launch", "to": "switch", "input": "In"}]
//   }
//
// Graph and node types are registered by name (engine::Types::Register<Level, engine::Graph>,
// Register<Launch, engine::Node>). A node's "id" defaults to its position; "id", "type"
// and "inputs" are not node fields. Connections and input bindings name ports by identifier.
// Blackboard variables and input constants are of the kinds bool, int, float, double, string,
// Vector2, Vector3 and Vector4.
//
// Loading is strict: besides what every asset checks, the load builds a throw-away instance, so a
// port that does not exist, a constant of the wrong kind, an unknown node or variable and a type
// mismatch fail the load with the file and the JSON path. Each graph start makes a fresh instance:
// a copy of the graph's and every node's fields. Graph assets are not copied with Instantiate.
class GraphAsset : public DataAsset, public GraphDefinition {
public:
    GraphAsset();
    GraphAsset(const GraphAsset&) = delete;
    GraphAsset& operator=(const GraphAsset&) = delete;
    ~GraphAsset() override;

    void Reflect(Fields& f);

private:
    template <class>
    friend struct detail::Codec;
    // Called by the reader of each member; the first call defers Build to the end of the read.
    void ScheduleBuild(ReadContext& ctx);
    // Fills the definition from what was read and checks it; throws "<file>: <path>: <message>".
    void Build(ReadContext& ctx);

    bool buildScheduled_ = false;
    detail::GraphFileGraph fileGraph_;
    detail::GraphFileBlackboard fileBlackboard_;
    detail::GraphFileNodes fileNodes_;
    detail::GraphFileConnections fileConnections_;
};

}  // namespace engine
