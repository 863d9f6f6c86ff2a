/*
 * Switches a ground telegraph's particles on and off and, in the overloads that take a parent,
 * moves it beside its owner so it stays put, then restores the saved local pose.
 */
#include "game/enemies/thug_aim.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

void ThugAim::BeginAim() {
    engine::ParticleSystem* particle = _particleSystem.get();
    if (!particle) return;
    particle->gameObject()->SetActive(true);
    particle->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    particle->Play(true);
}

void ThugAim::EndAim() {
    engine::ParticleSystem* particle = _particleSystem.get();
    if (!particle) return;
    particle->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    particle->gameObject()->SetActive(false);
}

void ThugAim::BeginAim(engine::Transform* parent) {
    engine::Transform* self = transform();
    // Saved before SetParent, which rewrites the local pose to keep the world one.
    _position = self->localPosition();
    _rotation = self->localRotation();
    _scale = self->localScale();
    _saved = true;
    self->SetParent(parent ? parent->parent() : nullptr, true);
    BeginAim();
}

void ThugAim::EndAim(engine::Transform* parent) {
    EndAim();
    engine::Transform* self = transform();
    // Comes before the pose is set, as the saved values are relative to this parent.
    self->SetParent(parent, true);
    // Before any detaching BeginAim there is no pose to go back to.
    if (!_saved) return;
    self->SetLocalPosition(_position);
    self->SetLocalRotation(_rotation);
    self->SetLocalScale(_scale);
    _saved = false;
}
