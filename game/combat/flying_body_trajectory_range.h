#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"

// The bounds (minimum, maximum) from which each lifted body's orbit is drawn; filled by the
// tornado's settings.
struct FlyingBodyTrajectoryRange {
    void Reflect(engine::Fields& f) {
        f("height", height);
        f("radius", radius);
        f("angleX", angleX);
        f("angleY", angleY);
        f("selfRotationSpeed", selfRotationSpeed);
        f("orbitalRotationSpeed", orbitalRotationSpeed);
    }

    engine::Vector2 height{0, 0};
    engine::Vector2 radius{0, 0};
    engine::Vector2 angleX{0, 0};  // degrees
    engine::Vector2 angleY{0, 0};  // degrees
    engine::Vector2 selfRotationSpeed{0, 0};
    engine::Vector2 orbitalRotationSpeed{0, 0};
};
