#pragma once

namespace engine {

// Registers Animator, Animation and the AnimatorController asset with engine::Types so data can
// name them (idempotent).
void RegisterAnimationTypes();

}  // namespace engine
