#pragma once

#include "engine/core/transform.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Blendable tweens: each step adds only the change since its last step to the transform, so any
// number of them (and ordinary tweens) on one object add up instead of overwriting each other.
class BlendPlugin final : public TweenPlugin {
public:
    enum class Part { Position, LocalPosition, Scale, Rotation };

    // For Rotation `by` is Euler degrees, turned about the world axes or the object's own.
    BlendPlugin(Transform* transform, Part part, const Vector3& by, Space space = Space::World);

    float Startup(const TweenCore& tween) override;
    void Apply(const TweenCore& tween, float progress, int cycles) override;

private:
    Transform* transform_;
    Part part_;
    Vector3 by_;
    Space space_;
    Vector3 applied_{};  // what this tween has added so far
};

}  // namespace engine::detail
