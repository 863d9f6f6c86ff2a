/*
 * Starts the machine's fall and its sound, switches effects on and off for the clip's events, and
 * fades the renderers through a tween; an animator or effect that is not set is skipped.
 */
#include "game/flow/arcade.h"

#include <memory>

#include "engine/audio/audio_manager.h"
#include "engine/tween/tweens.h"
#include "game/flow/booster_box.h"

void Arcade::Landing() {
    if (engine::Animator* animator = _animator.get()) animator->Play("Fall");
}

void Arcade::PlayLandingSound() {
    engine::AudioManager::PlaySound("slotmachine_drop");
}

void Arcade::OnActiveTrail() {
    if (_fallFX) _fallFX->SetActive(true);
}

void Arcade::OnDeactiveTrail() {
    if (_fallFX) _fallFX->SetActive(false);
}

void Arcade::OnLanding() {
    if (_landingFX) _landingFX->SetActive(true);
    _landingShake.DoShake(1);
}

void Arcade::Dissolve(float duration) {
    // Both tween callbacks run after this call has returned, so they share a value on the heap.
    // The setter writes each step back, which keeps the getter's answer current.
    auto value = std::make_shared<float>(0.0f);
    Arcade* self = this;
    engine::Tweens::To([value] { return *value; },
                       [value, self](float v) {
                           *value = v;
                           for (const auto& renderer : self->_renderers)
                               if (engine::Renderer* live = renderer.get())
                                   live->material()->SetFloat(BoosterBox::DissolveValue, v);
                       },
                       1.0f, duration, this);
}
