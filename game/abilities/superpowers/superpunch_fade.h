#pragma once

#include "engine/assets/fields.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {

// A superpower's world fade: the scene's global shade dims and comes back, on game time. The
// shade tweens belong to Runtime, so nothing here outlives its owner.
class SuperpunchFade {
public:
    void Reflect(engine::Fields& f) {
        f("fadeValue", fadeValue);
        f("fadeTime", fadeTime);
        f("fadeCurve", fadeCurve);
        f("restoreTime", restoreTime);
        f("restoreCurve", restoreCurve);
        f("hasRestoreTimer", hasRestoreTimer);
        f("restoreTimer", restoreTimer);
    }

    // Dims the world to fadeValue; with hasRestoreTimer the world comes back by itself
    // restoreTimer seconds later.
    void FadeAllRuntime();
    // Restore, unless the self-restore is armed.
    void RestoreAllRuntime();
    void Restore();

    engine::Vector3 fadeValue{0.35f, 0.35f, 0.35f};
    float fadeTime = 1;  // seconds, scaled
    engine::AnimationCurve fadeCurve;
    float restoreTime = 1;  // seconds, scaled
    engine::AnimationCurve restoreCurve;
    bool hasRestoreTimer = false;
    float restoreTimer = 3;  // seconds, scaled
};

}  // namespace Orvik::RuntimeFlow
