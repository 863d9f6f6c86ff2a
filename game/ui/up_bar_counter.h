#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace Orvik::UI {

// A number over a world point (the hero's hits left); hidden at 0.
class UpBarCounter : public engine::Behaviour {
public:
    void Reflect(engine::Fields&) {}

    UpBarCounter* Track(engine::Transform* target, engine::Vector3 offset) {
        target_ = target;
        offset_ = offset;
        LateUpdate();
        return this;
    }
    void ChangeCounter(int value) {
        this->value = value;
        shown = value != 0;
    }
    void LateUpdate() override {
        if (engine::Transform* target = target_.get()) transform()->SetPosition(target->position() + offset_);
    }

    engine::Transform* Target() const { return target_.get(); }
    engine::Vector3 Offset() const { return offset_; }
    int value = 0;
    bool shown = false;

private:
    engine::Ref<engine::Transform> target_;
    engine::Vector3 offset_{0, 0, 0};
};

}  // namespace Orvik::UI
