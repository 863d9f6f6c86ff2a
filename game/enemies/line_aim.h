#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

// A line telegraph made for one wind-up and destroyed after it.
class LineAim : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_particleSystem", _particleSystem); }

    // The line's length: the local z scale of the system's object.
    float Lenght() const;
    void SetLenght(float value);
    void BeginAim();
    // Destroys the telegraph's own object.
    void EndAim();

    engine::Ref<engine::ParticleSystem> _particleSystem;
};
