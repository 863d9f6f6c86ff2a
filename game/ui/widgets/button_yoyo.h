#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/tween.h"

namespace Orvik::UI {

// An idle pulse that draws the eye to a button: from its creation the object grows to `scale` and
// back for ever, after a first delay, on game time. The curve is the ease; a curve without keys
// leaves the object still.
class ButtonYoyo : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("duration", duration);
        f("delay", delay);
        f("scale", scale);
        f("easeCurve", easeCurve);
        f.Method("Play", &ButtonYoyo::Play);
        f.Method("Stop", &ButtonYoyo::Stop);
    }

    void Awake() override { Play(); }
    void OnDestroy() override { yoyoTween.Kill(); }

    void Play();
    // Ends the pulse at its end size.
    void Stop();

    float duration = 0.5f;
    float delay = 0.6f;
    float scale = 1.1f;
    engine::AnimationCurve easeCurve;
    engine::Tween yoyoTween;
};

}  // namespace Orvik::UI
