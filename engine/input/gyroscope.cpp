/*
 * Stores the latest reading while enabled; disabling also clears it, so re-enabling reads the
 * defaults until the next Apply.
 */
#include "engine/input/gyroscope.h"

namespace engine {

void Gyroscope::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        attitude_ = Quaternion(1, 0, 0, 0);
        userAcceleration_ = Vector3(0, 0, 0);
    }
}

void Gyroscope::Apply(const Quaternion& attitude, const Vector3& userAcceleration) {
    if (!enabled_) return;
    attitude_ = attitude;
    userAcceleration_ = userAcceleration;
}

}  // namespace engine
