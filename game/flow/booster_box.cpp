/*
 * Opening the box arms a per-frame countdown that starts the glow once and then disarms itself,
 * while dissolving hands the material fade to a tween that outlives the call. Unset animator,
 * particle, effect and renderer references are skipped.
 */
#include "game/flow/booster_box.h"

#include <memory>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"

void BoosterBox::OpenBox() {
    if (engine::Animator* animator = _animator.get()) animator->Play("Open");
    isPlays = true;
    _timer = 0;
}

void BoosterBox::Update() {
    if (!isPlays) return;
    if (_timer >= glowPlayTimeOffset) {
        if (glowParticle) glowParticle->Play();
        isPlays = false;
        return;
    }
    _timer += engine::Time::deltaTime();
}

void BoosterBox::Dissolve() {
    for (const auto& fx : fxes)
        if (fx) fx->SetActive(false);
    auto t = std::make_shared<float>(0.0f);
    const float duration = dissolveDuration;
    BoosterBox* self = this;
    engine::Tweens::To([t] { return *t; },
                       [t, self, duration](float value) {
                           *t = value;
                           // With a duration of 2, a tween value of 0.5 gives 0.25; a duration of
                           // 0 gives 1 at once instead of a division by zero.
                           const float dissolved = duration > 0 ? value / duration : 1.0f;
                           for (const auto& renderer : self->meshRenderer)
                               if (engine::MeshRenderer* live = renderer.get())
                                   live->material()->SetFloat(DissolveValue, dissolved);
                       },
                       duration, duration, this);
}
