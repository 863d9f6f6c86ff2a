#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/combat/flying_body_trajectory_range.h"

// The orbit of one body lifted by the tornado: a circle about the tornado's centre, tilted by
// `angle`, at `radius` and `height` above the centre. Each lifted body gets its own copy.
class FlyingBodyTrajectory {
public:
    FlyingBodyTrajectory() = default;
    // Draws each value uniformly within its bounds, in the order of the fields.
    explicit FlyingBodyTrajectory(const FlyingBodyTrajectoryRange& range);

    void Reflect(engine::Fields& f) {
        f("height", height);
        f("radius", radius);
        f("angle", angle);
        f("selfRotationSpeed", selfRotationSpeed);
        f("orbitalSpeed", orbitalSpeed);
    }

    // The body's next position from `position`: the orbit advances by orbitalSpeed × delta degrees,
    // the distance from the centre approaches `radius` by at most delta and never exceeds it, and
    // the height climbs by at most height × heightDelta (falling at once when above the orbit).
    engine::Vector3 GetTrajectory(engine::Vector3 position, engine::Vector3 center, float delta,
                                  float heightDelta) const;

    float height = 0;
    float radius = 0;
    engine::Vector2 angle{0, 0};  // degrees: x about forward, y about right
    float selfRotationSpeed = 0;  // degrees per second, the bound of the body's own spin
    float orbitalSpeed = 0;       // degrees per second
};
