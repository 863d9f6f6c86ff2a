#pragma once

#include "engine/core/time.h"
#include "game/core/runtime.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

// The gameplay frame time the allies move on; the engine's where no game state runs (the test
// range, tests).
inline float AllyDeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

// The current location's hero, or null.
inline Character* CurrentHero() {
    Runtime* runtime = Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

}  // namespace Orvik::RuntimeFlow
