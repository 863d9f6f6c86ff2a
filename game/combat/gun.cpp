/*
 * Animates a gun leaving play: it can dissolve and be destroyed, turn about its own x axis, or
 * fall as a physics body. The renderer, root and body are separate references, and each step is
 * skipped when its own is missing.
 */
#include "game/combat/gun.h"

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

// With delay 2 the fade runs from second 2 to 3, then the object is destroyed, even without a
// renderer.
void Gun::Disolve(float delay) {
    // 0 is fully visible: the fade runs towards 1, and only then is the gun taken away.
    dissolve_ = 0;
    engine::Tweens::To([this] { return dissolve_; },
                       [this](float value) {
                           dissolve_ = value;
                           if (engine::Renderer* gun = _gun.get())
                               gun->material()->SetFloat("_DissolveValue", value);
                       },
                       1.0f, 1.0f, this)
        .SetDelay(delay)
        .OnComplete([this] { engine::Destroy(gameObject()); });
}

void Gun::Rotate(float angle, float duration, float delay) {
    if (engine::Transform* root = _root.get())
        engine::TransformTweens::BlendableRotateBy(root, {angle, 0, 0}, duration, engine::Space::Self)
            .SetDelay(delay);
}

void Gun::Drop(engine::Vector3 force) {
    engine::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    // Must come first: a kinematic body ignores forces.
    body->SetIsKinematic(false);
    body->AddForce(force, engine::ForceMode::Impulse);
    // A random spin axis, with a torque of at most 20.
    body->AddRelativeTorque(engine::Random::insideUnitSphere() * 20.0f, engine::ForceMode::Force);
}
