#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"

// The ground telegraph of a wind-up, driven by its owner: shown in place as a child of the enemy,
// or detached for a dash so that it stays where the attack starts.
class ThugAim : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_particleSystem", _particleSystem); }

    // Owners size the effect through the local scale of this system's object.
    engine::ParticleSystem* Particle() const { return _particleSystem.get(); }

    // Shows the telegraph; an effect already playing restarts from its beginning.
    void BeginAim();
    void EndAim();
    // Keeps the local pose, moves beside `parent` (the transform it normally sits under) with its
    // world pose unchanged and shows itself.
    void BeginAim(engine::Transform* parent);
    // Hides itself and goes back under `parent` with the pose kept by the detaching BeginAim; with
    // no pose kept it keeps the one it has.
    void EndAim(engine::Transform* parent);

    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Vector3 _position{0, 0, 0};
    engine::Quaternion _rotation = engine::QuaternionIdentity;
    engine::Vector3 _scale{1, 1, 1};

private:
    bool _saved = false;
};
