#include "game/abilities/superpowers/superpunch_fade.h"

#include "engine/tween/tweens.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

void SuperpunchFade::FadeAllRuntime() {
    Runtime* runtime = Runtime::Instance();
    if (!runtime) return;
    runtime->FadeColors(fadeValue, fadeTime, fadeCurve);
    if (!hasRestoreTimer) return;
    // Not kept and not cancellable; it dies with the scene's Runtime, not with this object.
    engine::Tweens::DelayedCall(
        restoreTimer,
        [time = restoreTime, curve = restoreCurve] {
            if (Runtime* current = Runtime::Instance()) current->RestoreColors(time, curve);
        },
        runtime);
}

void SuperpunchFade::RestoreAllRuntime() {
    if (!hasRestoreTimer) Restore();
}

void SuperpunchFade::Restore() {
    if (Runtime* runtime = Runtime::Instance()) runtime->RestoreColors(restoreTime, restoreCurve);
}

}  // namespace Orvik::RuntimeFlow
