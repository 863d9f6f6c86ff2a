#include "game/abilities/strikes/strike_steps.h"

#include "engine/core/time.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow::StrikeSteps {

float DeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

}  // namespace Orvik::RuntimeFlow::StrikeSteps
