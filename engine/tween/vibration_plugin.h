#pragma once

#include <functional>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Punches and shakes: the transform's local position, scale or rotation (Euler degrees added in
// its own frame) runs through offsets from where it was at the start and comes back to exactly
// that value at the end. The offsets are made when the tween starts.
class VibrationPlugin final : public TweenPlugin {
public:
    enum class Part { Position, Scale, Rotation };
    using MakeKeys = std::function<std::vector<Vector3>(float duration)>;

    VibrationPlugin(Transform* transform, Part part, MakeKeys makeKeys);

    float Startup(const TweenCore& tween) override;
    void Apply(const TweenCore& tween, float progress, int cycles) override;

    // Offsets of a punch: out along `punch`, back past the start by `elasticity` (0..1) of the
    // swing, and so on, shrinking evenly to nothing; `vibrato` swings per second (at least two).
    static std::vector<Vector3> PunchKeys(const Vector3& punch, float duration, int vibrato,
                                          float elasticity);
    // Offsets of a shake: `vibrato` random offsets per second (at least two) scaled per axis by
    // `strength`, each roughly opposite the last, turned away from it by up to `randomness`
    // degrees; with fadeOut they shrink evenly to nothing. Draws from engine::Random.
    static std::vector<Vector3> ShakeKeys(const Vector3& strength, float duration, int vibrato,
                                          float randomness, bool fadeOut);

private:
    Transform* transform_;
    Part part_;
    MakeKeys makeKeys_;
    Vector3 base_{};
    Quaternion baseRotation_{1, 0, 0, 0};
    std::vector<Vector3> keys_;  // starts and ends with zero
};

}  // namespace engine::detail
