/*
 * Turns a rotation by a fraction of a Euler offset, measured from the rotation captured in
 * Startup, so rounding does not build up between steps.
 */
#include "engine/tween/add_rotation_plugin.h"

#include "engine/tween/tween_core.h"

namespace engine::detail {

AddRotationPlugin::AddRotationPlugin(std::function<Quaternion()> getter,
                                     std::function<void(Quaternion)> setter, const Vector3& by, bool ownAxes)
    : getter_(std::move(getter)), setter_(std::move(setter)), by_(by), ownAxes_(ownAxes) {}

float AddRotationPlugin::Startup(const TweenCore&) {
    start_ = getter_();
    return glm::length(by_);
}

void AddRotationPlugin::Apply(const TweenCore& t, float progress, int cycles) {
    // A from-tween starts turned by the whole amount and turns back.
    const float f = (t.isFrom ? 1.0f - progress : progress) + static_cast<float>(cycles);
    // Scaling the angles before conversion keeps full turns: (0, 720, 0) at 0.25 is a turn of 180
    // degrees.
    const Quaternion turn = Euler(by_ * f);
    setter_(glm::normalize(ownAxes_ ? start_ * turn : turn * start_));
}

}  // namespace engine::detail
