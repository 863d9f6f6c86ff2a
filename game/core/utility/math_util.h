#pragma once

#include <cmath>

#include "engine/math/vector.h"

class MathUtil {
public:
    // (cos angle * radius, sin angle * radius); the angle in radians.
    static engine::Vector2 RadialToCartesian(float angle, float radius) {
        return {std::cos(angle) * radius, std::sin(angle) * radius};
    }
};
