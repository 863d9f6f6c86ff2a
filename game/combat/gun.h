#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

// A gun prop that can fade away, turn and fall.
class Gun : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_root", _root);
        f("_gun", _gun);
        f("_rigidbody", _rigidbody);
        f.Method("Disolve", &Gun::Disolve);
        f.Method("Drop", &Gun::Drop);
    }

    // After `delay` seconds the gun fades out over 1 s ("_DissolveValue" 0 -> 1) and is destroyed.
    void Disolve(float delay);
    // After `delay` seconds `_root` turns by `angle` degrees about its own x axis over `duration`.
    void Rotate(float angle, float duration, float delay);
    // Lets physics take the gun: the force as an impulse and a random spin.
    void Drop(engine::Vector3 force);

    engine::Ref<engine::Transform> _root;
    engine::Ref<engine::Renderer> _gun;
    engine::Ref<engine::Rigidbody> _rigidbody;

private:
    float dissolve_ = 0;
};
