#pragma once

namespace engine {

// Registers the physics components with engine::Types so data can name them (idempotent).
void RegisterPhysicsTypes();

}  // namespace engine
