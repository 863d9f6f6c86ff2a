/*
 * Keeps a number label over a tracked transform and animates its changes. Process moves the label
 * to the target's position plus _offset, while ChangeCounter runs the fade, the particles and a
 * bounce in two halves. Both do nothing to a target or label that is gone.
 */
#include "game/ui/up_bar_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/hp_overlay.h"

namespace Orvik::UI {

void UpBarCounter::Awake() {
    _counterLabel = GetComponent<engine::Text>();
}

void UpBarCounter::Process(engine::Camera* camera, HPOverlay& overlay) {
    engine::Transform* target = _target.get();
    if (!target) return;
    engine::Vector2 local;
    // When LocalPoint returns false the label stays where it was.
    if (overlay.LocalPoint(camera, target->position() + _offset, local))
        transform()->SetLocalPosition({local.x, local.y, 0});
}

void UpBarCounter::ChangeCounter(int value) {
    engine::Text* label = _counterLabel.get();
    const float alpha = value != 0 ? 1.0f : 0.0f;
    // Comes before the equal-text return, so the alpha is corrected even when the number itself
    // has not changed.
    if (label && label->color().a != alpha) engine::UITweens::Fade(label, alpha, AlphaDuration);
    const std::string text = std::to_string(value);
    if (!label || label->text() == text) return;
    if (engine::ParticleSystem* particles = fx.get()) {
        if (particles->isPlaying()) particles->Stop();
        particles->Play();
    }
    // A BounceDuration of 0.2 gives 0.1 s to reach BounceRescale and 0.1 s to return to 1.
    const float half = BounceDuration / 2;
    const engine::Ref<engine::Text> ref(label);
    engine::TransformTweens::Scale(label->transform(), BounceRescale, half)
        .SetEase(engine::Ease::InBounce)
        .OnComplete([ref, text, half] {
            engine::Text* shown = ref.get();
            if (!shown) return;
            engine::TransformTweens::Scale(shown->transform(), 1.0f, half).SetEase(engine::Ease::OutBounce);
            shown->SetText(text);
        });
}

}  // namespace Orvik::UI
