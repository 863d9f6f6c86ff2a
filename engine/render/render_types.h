#pragma once

namespace engine {

// Registers the render components and the Material asset with engine::Types so data can name
// them, and gives TweenAnimation its render kinds: FieldOfView (a camera), Fade and Color (a
// sprite renderer). Idempotent.
void RegisterRenderTypes();

}  // namespace engine
