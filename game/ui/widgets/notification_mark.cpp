/*
 * Repeats a scale punch on a badge by letting each finished punch start the next, until the tween
 * is killed. The resting scale is recorded when a pulse begins from idle and put back when it is
 * stopped.
 */
#include "game/ui/widgets/notification_mark.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace Orvik::UI {

void NotificationMark::Activate() {
    // Mid-punch the current scale is not the resting one, so a running pulse is stopped and
    // restored instead of being measured again.
    if (scaleTween.IsActive())
        StopPulse();
    else
        restScale_ = transform()->localScale();
    gameObject()->SetActive(true);
    Pulse();
}

void NotificationMark::Pulse() {
    const engine::Ref<NotificationMark> self(this);
    scaleTween = engine::TransformTweens::PunchScale(transform(), engine::Vector3(punch, punch, punch),
                                                     scaleTime, 10, 1)
                     .SetDelay(delay)
                     .SetEase(scaleEase)
                     .OnComplete([self] {
                         if (NotificationMark* mark = self.get()) mark->Pulse();
                     });
}

// Killed rather than completed: completing would run the callback that starts the next punch.
void NotificationMark::StopPulse() {
    if (!scaleTween.IsActive()) return;
    scaleTween.Kill();
    transform()->SetLocalScale(restScale_);
}

void NotificationMark::Deactivate() {
    StopPulse();
    gameObject()->SetActive(false);
}

}  // namespace Orvik::UI
