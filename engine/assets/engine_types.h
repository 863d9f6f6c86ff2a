#pragma once

namespace engine {

// Registers the engine's own types and methods with engine::Types (idempotent). The app and the
// tests call it once before loading data, next to the game's own registration. Engine modules
// with components that data names add their registrations here.
void RegisterEngineTypes();

}  // namespace engine
