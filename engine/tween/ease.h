#pragma once

#include <functional>
#include <optional>

#include "engine/core/enum_names.h"

namespace engine {

// The named eases. The numbers are stored in data; never reorder them.
// Unset means "the library's default ease" (Tweens::defaultEase(), OutQuad unless changed).
enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};
ENGINE_ENUM_NAMES(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
                  OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo,
                  OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack,
                  OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)

// A custom ease: (time, duration) -> progress, 0 at the start and 1 at the end; values outside
// 0..1 overshoot.
using EaseFunction = std::function<float(float time, float duration)>;

// Progress of `ease` after `time` of `duration` seconds (time is clamped to 0..duration; a zero
// duration gives 1). Unset evaluates as Linear: resolving the library default is the tween's job.
//
// `overshoot` and `period` tune some eases; a missing value takes that ease's default:
// - Back: overshoot is the overshoot amount (1.70158, about 10 %).
// - Elastic: overshoot is the amplitude (1, values below 1 count as 1) and period the period as a
//   fraction of the duration (0.3, or 0.45 for InOutElastic).
// - Flash eases: overshoot is the number of legs (rounded, at least 1, default 3). The value runs
//   start->end on odd legs and end->start on even ones, so an odd count ends on the end value and
//   an even one back on the start. Flash legs are linear, InFlash legs ease in, OutFlash legs ease
//   out, InOutFlash legs ease in and out (quadratic). period in -1..1 damps the swings: above 0
//   they shrink towards the resting value as time goes on, below 0 they grow from it (0: none).
float EvaluateEase(Ease ease, float time, float duration, std::optional<float> overshoot = std::nullopt,
                   std::optional<float> period = std::nullopt);

}  // namespace engine
