#include "game/flow/cutscene.h"

#include "game/core/runtime.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void Cutscene::RegisterPorts() {
    GraphAs<Location>();
    _out = AddFlowOutput("Out");
    AddFlowInput("BeginScene", [this](engine::Flow& flow) {
        _flow = flow.Copy();
        StopRoutine(processRoutine);
        processRoutine = StartRoutine(Lobby());
    });
    // The lobby polls the flag; a "Start" while no lobby waits only clears it.
    AddFlowInput("Start", [this](engine::Flow&) { _isWaitStart = false; });
}

engine::Routine Cutscene::Lobby() {
    _isWaitStart = true;
    co_await engine::Until([this] { return !_isWaitStart; });
    if (::Runtime* runtime = GraphAs<Location>().Runtime()) runtime->inputEnabled = true;
    _out->Fire(_flow);
}

}  // namespace Orvik::RuntimeFlow
