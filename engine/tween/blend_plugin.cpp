/*
 * Adds a change to a transform in steps: each Apply works out the total due, subtracts what was
 * added before and puts the difference on the live value. applied_ carries the total between calls
 * and Startup clears it.
 */
#include "engine/tween/blend_plugin.h"

#include "engine/tween/tween_core.h"

namespace engine::detail {

BlendPlugin::BlendPlugin(Transform* transform, Part part, const Vector3& by, Space space)
    : transform_(transform), part_(part), by_(by), space_(space) {}

float BlendPlugin::Startup(const TweenCore&) {
    applied_ = Vector3Zero;
    return glm::length(by_);
}

void BlendPlugin::Apply(const TweenCore& t, float progress, int cycles) {
    // A from-tween adds the whole change first and takes it back over its time.
    const float f = t.isFrom ? 1.0f - progress : progress;
    // With 10 on x, progress 0.3 and then 0.5 give deltas of 3 and 2; going back to 0.3 gives -2.
    const Vector3 now = by_ * (f + static_cast<float>(cycles));
    const Vector3 delta = now - applied_;
    applied_ = now;
    switch (part_) {
        case Part::Position:
            transform_->SetPosition(transform_->position() + delta);
            break;
        case Part::LocalPosition:
            transform_->SetLocalPosition(transform_->localPosition() + delta);
            break;
        case Part::Scale:
            transform_->SetLocalScale(transform_->localScale() + delta);
            break;
        case Part::Rotation:
            // World turns multiply on the left, own-axis turns on the right; normalizing stops the
            // length drifting over many steps.
            if (space_ == Space::World)
                transform_->SetRotation(glm::normalize(Euler(delta) * transform_->rotation()));
            else
                transform_->SetLocalRotation(glm::normalize(transform_->localRotation() * Euler(delta)));
            break;
    }
}

}  // namespace engine::detail
