/*
 * Controls a line telegraph whose length is kept nowhere but in its particle object's z scale.
 */
#include "game/enemies/line_aim.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

// Gives 0 without a particle system, and the setter then ignores its value.
float LineAim::Lenght() const {
    const engine::ParticleSystem* particle = _particleSystem.get();
    return particle ? particle->transform()->localScale().z : 0;
}

void LineAim::SetLenght(float value) {
    engine::ParticleSystem* particle = _particleSystem.get();
    if (!particle) return;
    // The scale is read back first so that the line's x and y survive.
    engine::Vector3 scale = particle->transform()->localScale();
    scale.z = value;
    particle->transform()->SetLocalScale(scale);
}

void LineAim::BeginAim() {
    if (engine::ParticleSystem* particle = _particleSystem.get()) particle->Play(true);
}

void LineAim::EndAim() {
    engine::Destroy(gameObject());
}
