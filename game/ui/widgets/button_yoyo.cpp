/*
 * Runs one endless scale tween, which Play restarts from scratch.
 */
#include "game/ui/widgets/button_yoyo.h"

#include "engine/tween/transform_tweens.h"

namespace Orvik::UI {

void ButtonYoyo::Play() {
    yoyoTween.Kill();
    // A loop count of -1 has no end, so the pulse lasts until Stop, another Play or destruction
    // kills it.
    yoyoTween = engine::TransformTweens::Scale(transform(), engine::Vector3(scale, scale, scale), duration)
                    .SetDelay(delay)
                    .SetEase(easeCurve)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void ButtonYoyo::Stop() {
    yoyoTween.Kill(true);
}

}  // namespace Orvik::UI
