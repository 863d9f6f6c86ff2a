#pragma once

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

class TransformExtention {
public:
    // Local position zero, local rotation identity, local scale one.
    static void ResetAll(engine::Transform& transform) {
        transform.SetLocalPosition({0, 0, 0});
        transform.SetLocalRotation(engine::QuaternionIdentity);
        transform.SetLocalScale({1, 1, 1});
    }
};
