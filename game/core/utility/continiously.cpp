/*
 * Keeps a scale pulse running by letting each finished tween start the next one, with a flag that
 * breaks the chain on disable.
 */
#include "game/core/utility/continiously.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace DefaultNamespace {

void Continiously::OnEnable() {
    pulsing_ = true;
    Pulse();
}

void Continiously::OnDisable() {
    // Cleared before the kill: completing the tween runs its callback at once, and that callback
    // reads this flag.
    pulsing_ = false;
    engine::Tweens::Kill(transform(), true);
}

void Continiously::Pulse() {
    float duration = engine::Random::Range(0.3f, 0.6f);
    float delay = engine::Random::Range(0.1f, 0.3f);
    engine::TransformTweens::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, duration, 10, 1)
        .SetDelay(delay)
        .OnComplete([this] {
            // A completion forced by OnDisable must not start the next pulse.
            if (pulsing_) Pulse();
        });
}

}  // namespace DefaultNamespace
