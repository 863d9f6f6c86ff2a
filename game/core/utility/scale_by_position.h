#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"

// Sets its object's vertical scale from its world depth every frame:
// dependence(world z / ZLengthMul + ZOffset) x Mul. A ZLengthMul of 0 counts as 1.
class ScaleByPosition : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("dependence", dependence);
        f("ZOffset", ZOffset);
        f("ZLengthMul", ZLengthMul);
        f("Mul", Mul);
    }
    void Start() override { active = true; }
    void Update() override;

    bool active = false;
    engine::AnimationCurve dependence;
    float ZOffset = 0;
    float ZLengthMul = 1;
    float Mul = 1;
};
