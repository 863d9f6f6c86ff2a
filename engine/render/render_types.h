#pragma once

namespace engine {

// Registers the render components and the Material asset with engine::Types so data can name
// them (idempotent).
void RegisterRenderTypes();

}  // namespace engine
