#pragma once

// The small option types of tweens. Their numbers are stored in data; never reorder them.

#include "engine/core/enum_names.h"

namespace engine {

// Which tween update advances a tween.
enum class UpdateKind : int {
    Normal = 0,  // phase 7 of the frame
    Late = 1,    // phase 8, after LateUpdate
    Fixed = 2,   // inside each fixed step, by the fixed step
    Manual = 3,  // only through Tweens::ManualUpdate
};
ENGINE_ENUM_NAMES(UpdateKind, Normal, Late, Fixed, Manual)

enum class LoopType : int {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // every other loop runs backwards, ease mirrored
    Incremental = 2,  // each loop adds the whole change again
};
ENGINE_ENUM_NAMES(LoopType, Restart, Yoyo, Incremental)

// Axes a vector tween may change; the others keep the value they have at each step.
enum class AxisConstraint : int { None = 0, X = 2, Y = 4, Z = 8, W = 16 };
ENGINE_ENUM_NAMES(AxisConstraint, None, X, Y, Z, W)
constexpr AxisConstraint operator|(AxisConstraint a, AxisConstraint b) {
    return static_cast<AxisConstraint>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAxis(AxisConstraint set, AxisConstraint axis) {
    return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}

enum class RotateMode : int {
    Fast = 0,           // the shortest turn to the end orientation
    FastBeyond360 = 1,  // Euler angles interpolated as numbers: 0 -> 720 turns twice
    WorldAxisAdd = 2,   // the angles are added about the world axes
    LocalAxisAdd = 3,   // the angles are added about the object's own axes
};
ENGINE_ENUM_NAMES(RotateMode, Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd)

enum class PathType : int {
    Linear = 0,      // straight segments between the points
    CatmullRom = 1,  // a smooth curve through every point
};
ENGINE_ENUM_NAMES(PathType, Linear, CatmullRom)

// How a path tween may orient its object. Paths always move in full 3D; no orientation option is
// offered yet, so the mode is recorded only.
enum class PathMode : int { Ignore = 0, Full3D = 1, TopDown2D = 2, Sideways2D = 3 };
ENGINE_ENUM_NAMES(PathMode, Ignore, Full3D, TopDown2D, Sideways2D)

}  // namespace engine
