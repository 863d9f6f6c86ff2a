/*
 * Measures a path once, when it is built, and then finds positions by share of length instead of
 * by curve parameter. The constructor samples each segment at even parameter steps and stores the
 * running length. At searches that table and interpolates within the step it finds; FractionAt
 * reads a point's entry directly. All three rely on the same index layout.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)),
      type_(type),
      resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
    // With fewer than two points the table stays empty and the length zero, which At and
    // FractionAt test before indexing it.
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    walked_.reserve(segments * resolution_ + 1);
    float walked = 0;
    Vector3 previous = points_.front();
    for (size_t s = 0; s < segments; ++s)
        for (int k = 0; k < resolution_; ++k) {
            const Vector3 p = Evaluate(s, static_cast<float>(k) / resolution_);
            walked += glm::length(p - previous);
            walked_.push_back(walked);
            previous = p;
        }
    // The loops stop one step short of the end, so the last piece is added here.
    walked += glm::length(points_.back() - previous);
    walked_.push_back(walked);
    total_ = walked;
}

Vector3 TweenPath::Evaluate(size_t s, float t) const {
    const Vector3& p1 = points_[s];
    const Vector3& p2 = points_[s + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
    // The missing neighbours at the ends mirror the end segments, so the curve runs straight out.
    const Vector3 p0 = s > 0 ? points_[s - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = s + 2 < points_.size() ? points_[s + 2] : p2 * 2.0f - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vector3 TweenPath::At(float fraction) const {
    if (points_.empty()) return Vector3Zero;
    if (points_.size() == 1 || fraction <= 0) return points_.front();
    if (fraction >= 1 || total_ <= 0) return points_.back();
    const float target = fraction * total_;
    // The first measuring step at or past the target; step 0 (the start) is at length 0.
    const size_t j =
        static_cast<size_t>(std::lower_bound(walked_.begin(), walked_.end(), target) - walked_.begin());
    if (j == 0) return points_.front();
    const float before = walked_[j - 1];
    const float stepLength = walked_[j] - before;
    const float within = stepLength > 0 ? (target - before) / stepLength : 0.0f;
    // Entry j closes step j - 1: at resolution 10, j = 13 with within = 0.5 gives segment 1 and t
    // = (2 + 0.5) / 10 = 0.25.
    const size_t segment = (j - 1) / resolution_;
    const float t = (static_cast<float>((j - 1) % resolution_) + within) / resolution_;
    if (segment >= points_.size() - 1) return points_.back();
    return Evaluate(segment, t);
}

float TweenPath::FractionAt(size_t index) const {
    if (index == 0 || total_ <= 0) return 0;
    if (index + 1 >= points_.size()) return 1;
    // Linear points 3 and then 1 apart store 0, 3, 4, so index 1 gives 0.75.
    return walked_[index * resolution_] / total_;
}

}  // namespace engine
