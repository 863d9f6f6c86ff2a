#include "game/tools/polygon_flow.h"

#include "engine/core/application.h"
#include "engine/graph/flow.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/ui/ui_manager.h"

namespace Orvik::Polygon {

void PolygonFlow::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow&) { StartRoutine(Run()); });
    _end = AddFlowOutput("End");
}

engine::Routine PolygonFlow::Run() {
    if (::Runtime* runtime = ::Runtime::Instance()) runtime->inputEnabled = true;
    // The launch closed the interface's input, and the range has no lobby to open it again.
    Orvik::UI::UIManager::Instance()->inputAllowed = true;
    while (engine::Application::isPlaying()) co_await engine::Seconds(1);
    _end->Fire(engine::Flow());
}

void PolygonRestart::RegisterPorts() {
    AddFlowInput("In", [](engine::Flow&) { SceneLoader::Instance()->ReloadActiveScene(); });
}

}  // namespace Orvik::Polygon
