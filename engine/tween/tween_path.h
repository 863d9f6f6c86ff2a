#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/tween_options.h"

namespace engine {

// The shape of a path tween: a line or a Catmull-Rom curve through points in full 3D, walked at
// an even speed. `resolution` is how many steps each curved segment is measured in (the walk
// is even to that precision; the position is always on the curve). The curve passes through
// every point; its ends continue the first and last segments.
class TweenPath {
public:
    TweenPath() = default;
    TweenPath(std::vector<Vector3> points, PathType type, int resolution = 10);

    // The point at `fraction` of the length (clamped to 0..1); exactly on the first and last
    // points at 0 and 1, and on each point in between at its share of the length.
    Vector3 At(float fraction) const;
    float length() const { return total_; }
    const std::vector<Vector3>& points() const { return points_; }
    // The fraction of the length at which the path passes its point `index`.
    float FractionAt(size_t index) const;

private:
    Vector3 Evaluate(size_t segment, float t) const;

    std::vector<Vector3> points_;
    PathType type_ = PathType::Linear;
    int resolution_ = 1;
    // Length walked up to each measuring step: segment s, step k (of resolution_) is at index
    // s * resolution_ + k; the last entry is the end point.
    std::vector<float> walked_;
    float total_ = 0;
};

}  // namespace engine
