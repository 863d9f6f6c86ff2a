/*
 * Ties three animation classes to the text names under which the type registry knows them.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/assets/types.h"

namespace engine {

void RegisterAnimationTypes() {
    Types::Register<AnimatorController>("AnimatorController");
    Types::Register<Animator>("Animator");
    Types::Register<Animation>("Animation");
}

}  // namespace engine
