#pragma once

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace engine::detail {

// A Transform's data as a record: its local placement. Transform keeps its values behind
// accessors, so templates read and write them through this.
struct TransformFields {
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    void Reflect(Fields& f) {
        f("localPosition", localPosition);
        f("localRotation", localRotation);
        f("localScale", localScale);
    }
    static TransformFields Of(const Transform& t) {
        return {t.localPosition(), t.localRotation(), t.localScale()};
    }
    void ApplyTo(Transform& t) const {
        t.SetLocalPosition(localPosition);
        t.SetLocalRotation(localRotation);
        t.SetLocalScale(localScale);
    }
    bool IsIdentity() const {
        return localPosition == Vector3(0, 0, 0) && localRotation == Quaternion(1, 0, 0, 0) &&
               localScale == Vector3(1, 1, 1);
    }
};

}  // namespace engine::detail
