/*
 * Startup joins the transform's current place and the given points into one measured path, and
 * Apply samples that path at each step and writes the result to the transform, so Startup has to
 * run first.
 */
#include "engine/tween/path_plugin.h"

#include <algorithm>

#include "engine/tween/tween_core.h"

namespace engine::detail {

PathPlugin::PathPlugin(Transform* transform, std::vector<Vector3> points, PathType type, PathMode mode,
                       int resolution, bool local)
    : transform_(transform),
      points_(std::move(points)),
      type_(type),
      mode_(mode),
      resolution_(resolution),
      local_(local) {}

float PathPlugin::Startup(const TweenCore& t) {
    const Vector3 start = local_ ? transform_->localPosition() : transform_->position();
    std::vector<Vector3> all;
    all.reserve(points_.size() + 1);
    all.push_back(start);
    for (const Vector3& p : points_) all.push_back(t.isRelative ? start + p : p);
    if (t.isFrom) std::reverse(all.begin(), all.end());
    path_ = TweenPath(std::move(all), type_, resolution_);
    return path_.length();
}

void PathPlugin::Apply(const TweenCore& t, float progress, int cycles) {
    Vector3 p = path_.At(progress);
    // If the path runs from x = 0 to x = 4, a sample at x = 1 with cycles = 2 gives 1 + 4 * 2 = 9.
    if (cycles != 0 && !path_.points().empty())
        p += (path_.points().back() - path_.points().front()) * static_cast<float>(cycles);
    if (t.state.snapping) p = glm::round(p);
    if (local_)
        transform_->SetLocalPosition(p);
    else
        transform_->SetPosition(p);
}

}  // namespace engine::detail
