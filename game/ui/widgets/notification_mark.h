#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Orvik::UI {

// A badge dot that punches bigger every so often while it is shown, on game time. A badge has
// one pulse at most.
class NotificationMark : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("scaleEase", scaleEase);
        f("scaleTime", scaleTime);
        f("punch", punch);
        f("delay", delay);
        f.Method("Activate", &NotificationMark::Activate);
        f.Method("Deactivate", &NotificationMark::Deactivate);
    }

    void OnDestroy() override { scaleTween.Kill(); }

    void Activate();
    // Ends the pulse with the badge at its normal size and hides it.
    void Deactivate();
    bool Pulsing() const { return scaleTween.IsActive(); }

    engine::Ease scaleEase = engine::Ease::Linear;
    float scaleTime = 0.5f;
    float punch = 0.3f;
    float delay = 1;
    engine::Tween scaleTween;

private:
    void Pulse();
    void StopPulse();

    engine::Vector3 restScale_{1, 1, 1};
};

}  // namespace Orvik::UI
