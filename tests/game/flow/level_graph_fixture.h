#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/graph/event_node.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "engine/graph/graph_asset.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/flow/character_death.h"
#include "game/flow/location.h"
#include "tests/game/core/game_fixture.h"

// Fires "Out" with a flow marked by its "mark" parameter when the graph is sent its event.
class FlowSource : public engine::EventNode {
public:
    void RegisterPorts() override { out_ = AddFlowOutput("Out"); }
    void Execute(engine::Behaviour*, engine::Blackboard&) override {
        engine::Flow flow;
        flow.WriteParameter("mark", ++sent);
        out_->Fire(flow);
    }
    int sent = 0;

private:
    engine::FlowOutput* out_ = nullptr;
};

// Records every flow that reaches its "In": when it came, its mark and the hero it carried;
// `heard` lists the ids of the probes reached, in the order they were reached.
class FlowProbe : public engine::FlowNode {
public:
    struct Arrival {
        double unscaledTime = 0;
        double time = 0;
        int64_t frame = 0;
        int mark = 0;
        bool hasHero = false;
        engine::Ref<Orvik::RuntimeFlow::Character> hero;
    };

    void RegisterPorts() override {
        AddFlowInput("In", [this](engine::Flow& flow) {
            using Orvik::RuntimeFlow::CharacterDeath;
            heard.push_back(id());
            arrivals.push_back({engine::Time::unscaledTime(), engine::Time::time(),
                                engine::Time::frameCount(), flow.ReadParameter<int>("mark"),
                                flow.HasParameter(CharacterDeath::kCharacterParameter),
                                flow.ReadParameter<engine::Ref<Orvik::RuntimeFlow::Character>>(
                                    CharacterDeath::kCharacterParameter)});
        });
    }

    std::vector<Arrival> arrivals;
    static inline std::vector<std::string> heard;
};

// The game's data in a temporary asset root (GameFixture), the game scene's Runtime, and level
// graphs written by the test; probe nodes ("TestFlowProbe") show what the graph led on.
class LevelGraphFixture : public GameFixture {
protected:
    using Location = Orvik::RuntimeFlow::Location;

    LevelGraphFixture() {
        engine::Types::Register<FlowProbe, engine::Node>("TestFlowProbe");
        engine::Types::Register<FlowSource, engine::Node>("TestFlowSource");
        engine::Types::Register<Orvik::RuntimeFlow::Character>("Character");
        FlowProbe::heard.clear();
    }

    // Loads the game scene (again) and lets its Runtime start the location's graph.
    Runtime* LoadMenu() {
        engine::SceneManager::LoadScene("Menu");
        Step();
        return Runtime::Instance();
    }
    // Writes graphs/<name>.json and starts it on the Runtime in place of the running graph.
    Location* StartGraph(Runtime& runtime, const std::string& name, const std::string& json) {
        Write("graphs/" + name + ".json", json);
        return runtime.StartGraph(*engine::Assets::Load<engine::GraphAsset>("graphs/" + name));
    }
    static FlowProbe& Probe(const Location& location, const std::string& id) {
        auto* probe = dynamic_cast<FlowProbe*>(location.FindNode(id));
        if (!probe) throw std::runtime_error("no probe " + id);
        return *probe;
    }
    // The message of the load's failure, or "no error".
    static std::string LoadError(const std::string& path) {
        try {
            engine::Assets::Load<engine::GraphAsset>(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }
};
