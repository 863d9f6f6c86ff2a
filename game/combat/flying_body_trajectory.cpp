/*
 * Draws one body's orbit from its bounds, then computes the body's motion along it step by step.
 * GetTrajectory stores nothing: the progress lives in the position passed in.
 */
#include "game/combat/flying_body_trajectory.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"

FlyingBodyTrajectory::FlyingBodyTrajectory(const FlyingBodyTrajectoryRange& range) {
    height = engine::Random::Range(range.height.x, range.height.y);
    radius = engine::Random::Range(range.radius.x, range.radius.y);
    angle.x = engine::Random::Range(range.angleX.x, range.angleX.y);
    angle.y = engine::Random::Range(range.angleY.x, range.angleY.y);
    selfRotationSpeed = engine::Random::Range(range.selfRotationSpeed.x, range.selfRotationSpeed.y);
    orbitalSpeed = engine::Random::Range(range.orbitalRotationSpeed.x, range.orbitalRotationSpeed.y);
}

engine::Vector3 FlyingBodyTrajectory::GetTrajectory(engine::Vector3 position, engine::Vector3 center,
                                                    float delta, float heightDelta) const {
    const engine::Quaternion tilt = engine::Euler(angle.y, 0, angle.x);
    const engine::Vector3 axis = tilt * engine::Vector3Up;
    // With no tilt the axis is (0, 1, 0), so delta 0.02 at speed 180 turns the body 3.6 degrees
    // about the vertical.
    const engine::Quaternion step = engine::Euler(axis * (delta * orbitalSpeed));
    engine::Vector3 flat = position - center;
    flat.y = 0;
    const float distance = engine::Magnitude(flat);
    // Untilted, at height 4 over a centre at 0, heightDelta 0.1 lifts a body at 1 by 0.4 and one
    // at 3.8 by 0.2, and drops one at 6 by 2.
    const float rise = std::min(height * heightDelta, (tilt * flat).y + height + center.y - position.y);
    // With radius 3, a body 5 away snaps to 3 at once, while one 1 away drifts out by delta.
    const float r = std::min(engine::MoveTowards(distance, radius, delta), radius);
    // On the centre there is no direction to normalise; zero avoids a division by zero.
    const engine::Vector3 along = distance > 1e-5f ? flat / distance : engine::Vector3Zero;
    return step * along * r + engine::Vector3(center.x, position.y + rise, center.z);
}
