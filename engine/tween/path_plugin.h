#pragma once

#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Moves a transform along a path from where it is at the start through the given points (world
// or local positions). Relative points are offsets from the start; a from-tween runs the path
// backwards to the start; incremental loops shift the path by its end-to-start difference.
class PathPlugin final : public TweenPlugin {
public:
    PathPlugin(Transform* transform, std::vector<Vector3> points, PathType type, PathMode mode,
               int resolution, bool local);

    float Startup(const TweenCore& tween) override;
    void Apply(const TweenCore& tween, float progress, int cycles) override;

    const TweenPath& path() const { return path_; }

private:
    Transform* transform_;
    std::vector<Vector3> points_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    bool local_;
    TweenPath path_;
};

}  // namespace engine::detail
