#pragma once

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// Holds a flow for `timer` seconds of game time, or until every enemy of the level is dead (looked
// at once a second of game time), then, once the graph is not paused, leads it on through "Out".
// The waits run on Runtime, so the win's stop of Runtime's routines ends them. Graph data
// registers it as "Orvik.RuntimeFlow.Wait", apart from any engine node of that short name.
class Wait : public engine::FlowNode {
public:
    enum class ConditiuonType : int { Timer = 0, KilledAll = 1 };
    ENGINE_ENUM_NAMES_FRIEND(ConditiuonType, Timer, KilledAll)

    void Reflect(engine::Fields& f) {
        f("conditiuon", conditiuon);
        f("timer", timer);
    }

    // Refuses a conditiuon outside its enumeration, so such graph data fails to load.
    void RegisterPorts() override;

    ConditiuonType conditiuon = ConditiuonType::Timer;
    float timer = 1;  // seconds of game time

private:
    void In(engine::Flow& flow);
    // Both hold the node weakly: a graph instance can go while Runtime's routines run on.
    static engine::Routine TimerWait(engine::Ref<Wait> self, engine::Flow flow);
    static engine::Routine KillWait(engine::Ref<Wait> self, engine::Flow flow);
    static engine::Routine FireWhenRunning(engine::Ref<Wait> self, engine::Flow flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
