/*
 * Drives an object's height from its world z through a curve, once Start has run.
 */
#include "game/core/utility/scale_by_position.h"

#include "engine/core/transform.h"

void ScaleByPosition::Update() {
    // Replaced in the field itself, before the division below.
    if (ZLengthMul == 0) ZLengthMul = 1;
    if (!active) return;
    engine::Vector3 scale = transform()->localScale();
    scale.y = dependence.Evaluate(transform()->position().z / ZLengthMul + ZOffset) * Mul;
    transform()->SetLocalScale(scale);
}
