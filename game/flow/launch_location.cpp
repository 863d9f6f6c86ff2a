#include "game/flow/launch_location.h"

#include "engine/graph/flow.h"
#include "game/core/runtime.h"
#include "game/data/level_script.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void LaunchLocation::RegisterPorts() {
    GraphAs<Location>();
    launch_ = AddFlowOutput("Launch");
}

void LaunchLocation::OnGraphStarted() {
    StartRoutine(DoLaunch());
}

engine::Routine LaunchLocation::DoLaunch() {
    Location& location = GraphAs<Location>();
    if (::Runtime* runtime = location.Runtime(); runtime && runtime->LevelData()) {
        location.isBonus = runtime->LevelData()->type == Orvik::Data::LevelType::Bonus;
        location.isHard = runtime->LevelData()->IsHard;
    }
    co_await engine::SecondsRealtime(kLaunchDelay);
    launch_->Fire(engine::Flow());
}

}  // namespace Orvik::RuntimeFlow
