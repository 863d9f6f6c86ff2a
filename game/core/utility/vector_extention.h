/*
 * Mirrors a vector by negating its x, leaving the argument unchanged.
 */
#pragma once

#include "engine/math/vector.h"

class VectorExtention {
public:
    static engine::Vector3 InvertedX(const engine::Vector3& v) { return {-v.x, v.y, v.z}; }
};
