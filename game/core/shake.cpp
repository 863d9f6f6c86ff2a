/*
 * Turns a trigger into a short tween that writes a camera offset into the shake itself. An
 * accepted shake enters the list of the current Eye, which reads the offset, and leaves it when
 * the tween completes or the shake is destroyed. The time of the last accepted shake is shared by
 * all instances.
 */
#include "game/core/shake.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/flow/eye.h"

float Shake::_lastShakeTime = 0.0f;

namespace {
engine::StaticReset resetLastShakeTime{[] { Shake::_lastShakeTime = 0.0f; }};
}  // namespace

Shake::Shake(const Shake& other)
    : _forceShake(other._forceShake),
      _shakeDuration(other._shakeDuration),
      _shakeTreshold(other._shakeTreshold),
      _shakeForce(other._shakeForce),
      _shakeCurveX(other._shakeCurveX),
      _shakeCurveY(other._shakeCurveY),
      Position(other.Position) {}

// Assigning to a running shake leaves its tween and list entry alone; the next step already uses
// the new curves.
Shake& Shake::operator=(const Shake& other) {
    if (this == &other) return *this;
    _forceShake = other._forceShake;
    _shakeDuration = other._shakeDuration;
    _shakeTreshold = other._shakeTreshold;
    _shakeForce = other._shakeForce;
    _shakeCurveX = other._shakeCurveX;
    _shakeCurveY = other._shakeCurveY;
    Position = other.Position;
    return *this;
}

Shake::~Shake() {
    // The tween writes into this shake; it must not outlive it.
    _shakeTweener.Kill();
    Leave();
}

bool Shake::IsPlay() const {
    return engine::Application::isPlaying();
}

void Shake::Leave() {
    if (Eye* eye = _eye.get()) std::erase(eye->shakes, this);
    _eye.Reset();
}

void Shake::DoShake(float force) {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // With a threshold of 0.1 and a shake accepted at 5.00, one at 5.05 is dropped and one at 5.12
    // plays. A dropped shake does not move the stored time, so a steady burst cannot block shakes
    // for good.
    if (!_forceShake && now - _lastShakeTime < _shakeTreshold) return;
    _lastShakeTime = now;

    Eye* eye = Eye::Instance();
    if (_eye.get() != eye) {
        Leave();
        _eye = eye;
    }
    // A shake fired again while running is still listed; a second entry would break the one-entry
    // rule.
    if (std::find(eye->shakes.begin(), eye->shakes.end(), this) == eye->shakes.end())
        eye->shakes.push_back(this);

    if (_shakeTweener.IsActive()) _shakeTweener.Kill();
    _shakeTweener = engine::Tweens::To([] { return 0.0f; },
                                       [this, force](float n) {
                                           // A curve value of 0.5 with force 2 and _shakeForce 1.5
                                           // gives an offset of 1.5.
                                           Position =
                                               engine::Vector3(_shakeCurveX.Evaluate(n) * force,
                                                               _shakeCurveY.Evaluate(n) * force, 0.0f) *
                                               _shakeForce;
                                       },
                                       1.0f, _shakeDuration);
    _shakeTweener.OnComplete([this] { Leave(); });
}
