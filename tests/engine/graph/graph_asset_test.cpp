/*
 * Writes graph files into a temporary folder and loads them as assets, to check that a graph runs,
 * that a broken file is refused with a message naming the exact place, and that a graph writes
 * back as it was read. The fixture points the asset root at that folder and restores the old root
 * afterwards. Loading gives one shared asset; the owner's StartGraph then makes a running graph
 * from it, and the nodes report into that graph's journal, which the test compares.
 */
#include "engine/graph/graph_asset.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/types.h"
#include "tests/engine/graph/toy_graph.h"

namespace {

using Journal = std::vector<std::string>;

// Files name their types by these strings, and a name not registered ends the load with an
// "unknown type" error. The second type is the base a name is looked up under, which is why
// "toy.Launch", a node, is unknown where a graph type is wanted.
void RegisterToyTypes() {
    engine::RegisterEngineTypes();  // the graph asset type among them
    engine::Types::Register<toy::ToyGraph, engine::Graph>("toy.ToyGraph");
    engine::Types::Register<toy::Launch, engine::Node>("toy.Launch");
    engine::Types::Register<toy::Ping, engine::Node>("toy.Ping");
    engine::Types::Register<toy::Step, engine::Node>("toy.Step");
    engine::Types::Register<toy::Record, engine::Node>("toy.Record");
    engine::Types::Register<toy::Switch, engine::Node>("toy.Switch");
    engine::Types::Register<toy::Reader, engine::Node>("toy.Reader");
    engine::Types::Register<toy::Source, engine::Node>("toy.Source");
    engine::Types::Register<toy::Wait, engine::Node>("toy.Wait");
}

// Graph files in a temporary asset root of their own (messages read "assets/graphs/x.json").
class GraphAssetTest : public AppFixture {
protected:
    GraphAssetTest() {
        RegisterToyTypes();
        // mkdtemp writes the real name over the six X in place, so the pattern has to be a
        // writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-graphs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        std::filesystem::create_directories(temp / "assets" / "graphs");
        // Read before the root is changed, so that the destructor has the old one to put back.
        previousRoot = engine::Assets::Root();
        engine::Assets::SetRoot(temp / "assets");
    }
    ~GraphAssetTest() override {
        engine::Assets::SetRoot(previousRoot);
        // With an error code remove_all reports a failure instead of throwing it; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }
    void WriteGraph(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything loads it.
        std::ofstream(temp / "assets" / "graphs" / (name + ".json")) << text;
    }
    // Gives the message of a failed load. "no error" begins like none of the expected messages, so
    // a broken file that loads fails its case.
    std::string LoadError(const std::string& name) {
        try {
            engine::Assets::Load<engine::GraphAsset>("graphs/" + name);
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "no error";
    }

    std::filesystem::path temp, previousRoot;
    // Initialised before the constructor's body runs, so the owner exists before the toy types are
    // registered and the asset root is moved.
    toy::Owner* owner = MakeObject("runtime")->AddComponent<toy::Owner>();
};

// Out of step leads to both the switch and the wait. The switch reads level, which is 2, and its
// outputs are named by the place in cases, not by the value: with [1, 2, 2] outputs 1 and 2 fire
// and output 0 does not. Output 2 has two connections, to again and to read.
const char* kLevel = R"({
  "type": "FlowGraph",
  "graph": {"type": "toy.ToyGraph", "title": "street"},
  "blackboard": [{"name": "level", "type": "int", "value": 2}, {"name": "speed", "type": "float", "value": 4}],
  "nodes": [
    {"id": "launch", "type": "toy.Launch", "depth": 3},
    {"id": "step", "type": "toy.Step"},
    {"id": "switch", "type": "toy.Switch", "cases": [1, 2, 2], "inputs": {"Index": {"variable": "level"}}},
    {"id": "two", "type": "toy.Record"},
    {"id": "again", "type": "toy.Record"},
    {"id": "read", "type": "toy.Reader", "inputs": {"Amount": 0.25}},
    {"id": "wait", "type": "toy.Wait", "seconds": 0.1},
    {"id": "done", "type": "toy.Record"}
  ],
  "connections": [
    {"from": "launch", "output": "Launch", "to": "step", "input": "In"},
    {"from": "step", "output": "Out", "to": "switch", "input": "In"},
    {"from": "switch", "output": "1", "to": "two", "input": "In"},
    {"from": "switch", "output": "2", "to": "again", "input": "In"},
    {"from": "switch", "output": "2", "to": "read", "input": "In"},
    {"from": "step", "output": "Out", "to": "wait", "input": "In"},
    {"from": "wait", "output": "Out", "to": "done", "input": "In"}
  ]
})";

TEST_F(GraphAssetTest, AGraphFileRunsAndEachStartCopiesItsFields) {
    WriteGraph("level", kLevel);
    auto* asset = engine::Assets::Load<engine::GraphAsset>("graphs/level");
    EXPECT_EQ(engine::Assets::Load<engine::GraphAsset>("graphs/level"), asset);  // loaded once
    EXPECT_EQ(asset->source(), "assets/graphs/level.json");

    toy::ToyGraph* g = owner->StartGraph(*asset);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title, "street");
    // The graph entry in the file has no depth; the 3 comes from the launch node.
    EXPECT_EQ(g->depth, 3);
    // Six frames are enough for the wait of 0.1 seconds to end and for done to record after it.
    Step(6);
    EXPECT_EQ(g->journal, (Journal{"step:step:0", "record:two:1", "record:again:1", "read:0.250000",
                                   "waited:wait:6", "record:done:1"}));

    // Changes to the running graph and to one of its nodes must not reach the asset: the next
    // start has "street" and 3 again.
    g->title = "changed";
    g->GetNode<toy::Launch>()->depth = 9;
    owner->StopGraph();
    toy::ToyGraph* fresh = owner->StartGraph(*asset);
    EXPECT_NE(fresh, g);
    EXPECT_EQ(fresh->title, "street");
    EXPECT_EQ(fresh->GetNode<toy::Launch>()->depth, 3);
}

TEST_F(GraphAssetTest, BrokenGraphFilesFailToLoadNamingTheFileAndThePath) {
    // A case gives only the nodes and the connections; the loop adds the rest of the file, with a
    // float variable named speed. The error is what follows the file name in the message.
    struct Case {
        const char* nodes;
        const char* connections;
        const char* error;
    };
    // Paths count entries from 0. A node without an id goes by its index, so the last case speaks
    // of node '0'.
    const Case cases[] = {
        {R"([{"id": "a", "type": "Nope"}])", "[]", "nodes[0].type: unknown type \"Nope\" (known: "},
        {R"([{"id": "a", "type": "toy.Launch", "dept": 2}])", "[]",
         "nodes[0].dept: unknown field of toy.Launch"},
        {R"([{"id": "a", "type": "toy.Launch", "depth": "deep"}])", "[]",
         "nodes[0].depth: expected an integer, got \"deep\""},
        {R"([{"id": "a", "type": "toy.Launch"}, {"id": "a", "type": "toy.Record"}])", "[]",
         "nodes[1].id: duplicate node id \"a\""},
        {R"([{"id": "a", "type": "toy.Launch"}, {"id": "b", "type": "toy.Record"}])",
         R"([{"from": "a", "output": "Go", "to": "b", "input": "In"}])",
         "connections[0].output: node 'a' (Launch) has no output 'Go'"},
        {R"([{"id": "a", "type": "toy.Launch"}])",
         R"([{"from": "a", "output": "Launch", "to": "nowhere", "input": "In"}])",
         "connections[0].to: no node \"nowhere\""},
        {R"([{"id": "a", "type": "toy.Launch"}])",
         R"([{"from": "a", "output": "Launch", "to": "a", "port": "In"}])",
         "connections[0].port: unknown field"},
        {R"([{"type": "toy.Switch", "inputs": {"Index": "one"}}])", "[]",
         "nodes[0].inputs.Index: expected an integer, got \"one\""},
        {R"([{"type": "toy.Switch", "inputs": {"Index": {"variable": "lvl"}}}])", "[]",
         "nodes[0].inputs.Index: the blackboard has no variable 'lvl'"},
        {R"([{"type": "toy.Switch", "inputs": {"Index": {"variable": "speed"}}}])", "[]",
         "nodes[0].inputs.Index: blackboard variable 'speed' is of type float, the input takes int"},
        {R"([{"type": "toy.Switch", "inputs": {"Value": 1}}])", "[]",
         "nodes[0].inputs.Value: node '0' (Switch) has no value input 'Value'"},
    };
    for (const Case& c : cases) {
        engine::Assets::Reset();
        WriteGraph(
            "bad",
            std::string(
                R"({"type": "FlowGraph", "graph": {"type": "toy.ToyGraph"}, "blackboard": [{"name": "speed", "type": "float", )") +
                R"("value": 1}], "nodes": )" + c.nodes + R"(, "connections": )" + c.connections + "}");
        const std::string expected = std::string("assets/graphs/bad.json: ") + c.error;
        // Only the beginning is compared, because some messages go on with a list of the known
        // types.
        EXPECT_EQ(LoadError("bad").substr(0, expected.size()), expected);
    }

    engine::Assets::Reset();
    WriteGraph("bad",
               R"({"type": "FlowGraph", "blackboard": [{"name": "m", "type": "matrix", "value": 1}]})");
    // This message is compared whole, so a new variable type or another order of the list changes
    // the expected text.
    EXPECT_EQ(LoadError("bad"),
              "assets/graphs/bad.json: blackboard[0].type: unknown variable type \"matrix\" (known: bool, "
              "int, float, "
              "double, string, Vector2, Vector3, Vector4)");
    // Written under the same name without a reset: the load that failed above must not be
    // remembered, or this file would not be read.
    WriteGraph("bad", R"({"type": "FlowGraph", "graph": {"type": "toy.Launch"}})");
    EXPECT_TRUE(
        LoadError("bad").starts_with("assets/graphs/bad.json: graph.type: unknown type \"toy.Launch\""));

    // The graph type is checked against the owner's when the graph starts.
    WriteGraph("plain", R"({"type": "FlowGraph", "nodes": [{"type": "toy.Ping"}]})");
    // Without a graph entry the file still loads, since the asset does not know which graph type
    // its owner wants.
    auto* plain = engine::Assets::Load<engine::GraphAsset>("graphs/plain");
    EXPECT_THROW(owner->StartGraph(*plain), engine::Exception);
    // A start that throws must leave the owner with no graph, not with a half-made one.
    EXPECT_EQ(owner->CurrentGraph(), nullptr);
}

TEST_F(GraphAssetTest, AGraphAssetWritesBackAsItReads) {
    // Already in the form the writer uses, with no spaces, the fields in its order and each id
    // spelled out, because the result is compared character by character.
    const char* text =
        R"({"type":"FlowGraph","graph":{"type":"toy.ToyGraph","depth":1,"title":"t"},)"
        R"("blackboard":[{"name":"level","type":"int","value":2}],)"
        R"("nodes":[{"id":"s","type":"toy.Switch","cases":[1],"inputs":{"Index":{"variable":"level"}}},)"
        R"({"id":"r","type":"toy.Record"}],)"
        R"("connections":[{"from":"s","output":"0","to":"r","input":"In"}]})";
    WriteGraph("small", text);
    EXPECT_EQ(engine::Assets::Write(*engine::Assets::Load<engine::GraphAsset>("graphs/small")), text);
    EXPECT_TRUE(engine::Assets::CheckAll().empty());
}

}  // namespace
