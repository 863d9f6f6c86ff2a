/*
 * Eases a factor between 1 and slowmoTime and writes it to the current location's living enemies,
 * except the ignored kinds. StartSlow and EndSlow both go through Transition, which finishes this
 * object's running tween before starting another. The tween's callback works on captured copies
 * and reaches the object only through self_, which the destructor clears.
 */
#include "game/abilities/superpowers/superpunch_slowmo.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

// self_ is left to its default initialiser, which points it at the new object; a shared one would
// be cleared by whichever copy died first.
SuperpunchSlowmo::SuperpunchSlowmo(const SuperpunchSlowmo& other)
    : ignoringEnemies(other.ignoringEnemies),
      slowmoTime(other.slowmoTime),
      slowmoTransitionTime(other.slowmoTransitionTime),
      slowmoTransitionCurve(other.slowmoTransitionCurve),
      unslowTransitionTime(other.unslowTransitionTime),
      unslowTransitionCurve(other.unslowTransitionCurve) {}

SuperpunchSlowmo& SuperpunchSlowmo::operator=(const SuperpunchSlowmo& other) {
    if (this == &other) return *this;
    ignoringEnemies = other.ignoringEnemies;
    slowmoTime = other.slowmoTime;
    slowmoTransitionTime = other.slowmoTransitionTime;
    slowmoTransitionCurve = other.slowmoTransitionCurve;
    unslowTransitionTime = other.unslowTransitionTime;
    unslowTransitionCurve = other.unslowTransitionCurve;
    return *this;
}

// A running tween's callback shares this cell, so it reads null from now on and skips the owner's
// fields.
SuperpunchSlowmo::~SuperpunchSlowmo() {
    *self_ = nullptr;
}

void SuperpunchSlowmo::StartSlow() {
    Transition(1, slowmoTime, slowmoTransitionTime, slowmoTransitionCurve);
}

void SuperpunchSlowmo::EndSlow() {
    Transition(slowmoTime, 1, unslowTransitionTime, unslowTransitionCurve);
}

void SuperpunchSlowmo::Transition(float from, float to, float length, const engine::AnimationCurve& curve) {
    if (timeScaleTween.IsActive()) {
        // Its last step applies, so the enemies reach that transition's end factor.
        timeScaleTween.Complete();
        timeScaleTween.Kill();
    }
    timeScaleTween = {};
    startEndValues = {from, to};
    slowmoTimer = 0;
    auto timer = std::make_shared<float>(0.0f);
    // Settings are captured by value, so later changes to the fields do not affect a transition
    // under way.
    auto apply = [self = self_, from, to, length, curve, ignoring = ignoringEnemies](float x) {
        // A zero length counts as finished, which avoids the division. From 1 to 0.35, a curve
        // value of 0.5 gives 0.675; clamping keeps the curve from overshooting either end.
        const float p = length > 0 ? x / length : 1.0f;
        const float factor = engine::Lerp(from, to, engine::Clamp01(curve.Evaluate(p)));
        if (SuperpunchSlowmo* owner = *self) {
            owner->slowmoTimer = x;
            owner->currentTS = factor;
        }
        Runtime* runtime = Runtime::Instance();
        Location* location = runtime ? runtime->CurrentLocation() : nullptr;
        if (!location) return;
        for (const engine::Ref<Enemy>& ref : location->Enemies()) {
            Enemy* enemy = ref.get();
            if (!enemy || enemy->IsDead()) continue;
            if (std::find(ignoring.begin(), ignoring.end(), enemy->Key()) != ignoring.end()) continue;
            enemy->SetSuperTimeScale(factor);
        }
    };
    // The tween's value runs from 0 to length over length seconds, so x is the elapsed time.
    timeScaleTween = engine::Tweens::To([timer] { return *timer; },
                                        [timer, apply](float x) {
                                            *timer = x;
                                            apply(x);
                                        },
                                        length, length)
                         .SetUpdate(true);
}

}  // namespace Orvik::RuntimeFlow
