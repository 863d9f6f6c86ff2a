#pragma once

#include <functional>

#include "engine/core/transform.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Turns by Euler degrees added to the start rotation, about the world (or parent) axes or the
// object's own: (0, 720, 0) turns twice. Incremental loops keep turning.
class AddRotationPlugin final : public TweenPlugin {
public:
    AddRotationPlugin(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                      const Vector3& by, bool ownAxes);

    float Startup(const TweenCore& tween) override;
    void Apply(const TweenCore& tween, float progress, int cycles) override;

private:
    std::function<Quaternion()> getter_;
    std::function<void(Quaternion)> setter_;
    Vector3 by_;
    bool ownAxes_;
    Quaternion start_{1, 0, 0, 0};
};

}  // namespace engine::detail
