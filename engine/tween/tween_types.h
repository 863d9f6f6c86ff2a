#pragma once

namespace engine {

// Registers the tween components with engine::Types: "TweenAnimation" and
// "TweenAnimationGroup". Idempotent; RegisterEngineTypes calls it.
void RegisterTweenTypes();

}  // namespace engine
