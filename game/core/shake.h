#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

class Eye;

// A camera shake a component holds as a field: firing it plays the two offset curves, and the
// camera rig adds the largest offset of its running shakes. All shakes share one real-time
// throttle, so a burst of hits shakes the camera once.
//
// A copy is idle: it takes the settings, not the running tween or the rig's list entry. Going
// away stops the tween and leaves the rig's list.
class Shake {
public:
    Shake() = default;
    Shake(const Shake& other);
    Shake& operator=(const Shake& other);
    ~Shake();

    void Reflect(engine::Fields& f) {
        f("_forceShake", _forceShake);
        f("_shakeDuration", _shakeDuration);
        f("_shakeTreshold", _shakeTreshold);
        f("_shakeForce", _shakeForce);
        f("_shakeCurveX", _shakeCurveX);
        f("_shakeCurveY", _shakeCurveY);
    }

    // Plays the curves scaled by `force`, unless another shake was accepted less than
    // _shakeTreshold seconds of real time ago (a forced shake ignores that, and still counts as
    // the last one). Firing a running shake starts its curves again.
    void DoShake(float force);

    float Force() const { return _shakeForce; }
    bool IsPlay() const;
    // Whether its tween is running (it then stands once in the rig's list).
    bool IsPlaying() const { return _shakeTweener.IsActive(); }

    // Real seconds since start-up of the last accepted shake of any Shake; starts at 0, so a
    // shake right after start-up is dropped too.
    static float _lastShakeTime;

    bool _forceShake = false;
    float _shakeDuration = 0.2f;  // seconds, scaled
    float _shakeTreshold = 0.1f;  // seconds, real
    float _shakeForce = 1.0f;
    engine::AnimationCurve _shakeCurveX;  // over normalised shake time 0..1
    engine::AnimationCurve _shakeCurveY;
    engine::Tween _shakeTweener;

    // The current offset, read by the rig; after the last run, the curves' values at 1.
    engine::Vector3 Position{0.0f, 0.0f, 0.0f};

private:
    void Leave();

    // The rig whose list holds this shake while it runs.
    engine::Ref<Eye> _eye;
};
