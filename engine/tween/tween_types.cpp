/*
 * Makes the two tween components known to the type registry, each under its own class name.
 */
#include "engine/tween/tween_types.h"

#include "engine/assets/types.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_animation_group.h"

namespace engine {

void RegisterTweenTypes() {
    Types::Register<TweenAnimation>("TweenAnimation");
    Types::Register<TweenAnimationGroup>("TweenAnimationGroup");
}

}  // namespace engine
