#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// The device's attitude sensor. Readings come from the front end (or a test) through
// Input::QueueGyro and are taken only while the sensor is enabled; a disabled sensor reads the
// identity attitude and no acceleration.
class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Quaternion attitude() const { return enabled_ ? attitude_ : Quaternion(1, 0, 0, 0); }
    // Acceleration without gravity, in g.
    Vector3 userAcceleration() const { return enabled_ ? userAcceleration_ : Vector3(0, 0, 0); }

    // Used by the input phase.
    void Apply(const Quaternion& attitude, const Vector3& userAcceleration);

private:
    bool enabled_ = false;
    Quaternion attitude_{1, 0, 0, 0};
    Vector3 userAcceleration_{0, 0, 0};
};

}  // namespace engine
