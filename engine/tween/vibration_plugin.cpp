/*
 * Runs a transform's position, scale or rotation through a list of offset keys added to the value
 * it had at startup. Startup must come before Apply: it records that base value and puts a zero
 * key on either side of the generated ones. Apply then maps progress to a pair of neighbouring
 * keys and blends between them. PunchKeys and ShakeKeys produce the inner keys.
 */
#include "engine/tween/vibration_plugin.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

namespace {
// Ten swings per second over 0.25 s is 2.5, which rounds to 3; over 0.1 s it is 1, raised to 2.
int KeyCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}
}  // namespace

VibrationPlugin::VibrationPlugin(Transform* transform, Part part, MakeKeys makeKeys)
    : transform_(transform), part_(part), makeKeys_(std::move(makeKeys)) {}

float VibrationPlugin::Startup(const TweenCore& t) {
    if (part_ == Part::Position)
        base_ = transform_->localPosition();
    else if (part_ == Part::Scale)
        base_ = transform_->localScale();
    else
        baseRotation_ = transform_->localRotation();
    keys_.clear();
    keys_.push_back(Vector3Zero);
    for (const Vector3& k : makeKeys_(static_cast<float>(t.duration))) keys_.push_back(k);
    // With both zeros in place there are at least two keys even if makeKeys_ returns none, so
    // Apply has a segment to divide by.
    keys_.push_back(Vector3Zero);
    return 0;
}

void VibrationPlugin::Apply(const TweenCore& t, float progress, int) {
    const size_t segments = keys_.size() - 1;
    const float u = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    // With 4 segments, progress 0.6 gives u = 2.4: segment 2, f = 0.4, eased to 0.352. At progress
    // 1, u equals the segment count, so the cap picks the last segment with f = 1 and lands on the
    // closing zero.
    const size_t s = std::min(static_cast<size_t>(u), segments - 1);
    float f = u - static_cast<float>(s);
    f = f * f * (3 - 2 * f);  // each swing eases in and out, like a spring turning round
    const Vector3 offset = keys_[s] + (keys_[s + 1] - keys_[s]) * f;
    switch (part_) {
        case Part::Position: {
            Vector3 p = base_ + offset;
            if (t.state.snapping) p = glm::round(p);
            transform_->SetLocalPosition(p);
            break;
        }
        case Part::Scale:
            transform_->SetLocalScale(base_ + offset);
            break;
        case Part::Rotation:
            // A zero offset skips the multiplication, so the end restores the starting rotation
            // bit for bit.
            transform_->SetLocalRotation(offset == Vector3Zero ? baseRotation_
                                                               : baseRotation_ * Euler(offset));
            break;
    }
}

std::vector<Vector3> VibrationPlugin::PunchKeys(const Vector3& punch, float duration, int vibrato,
                                                float elasticity) {
    const int n = KeyCount(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vector3> keys;
    for (int i = 1; i <= n; ++i) {
        // For n = 4 the sizes are 1, 0.75, 0.5 and 0.25; the even keys point backwards and are
        // further scaled by elasticity.
        const float size = static_cast<float>(n - i + 1) / static_cast<float>(n);
        keys.push_back(i % 2 == 1 ? punch * size : -punch * size * elasticity);
    }
    return keys;
}

std::vector<Vector3> VibrationPlugin::ShakeKeys(const Vector3& strength, float duration, int vibrato,
                                                float randomness, bool fadeOut) {
    const int n = KeyCount(duration, vibrato);
    std::vector<Vector3> keys;
    Vector3 direction = Random::onUnitSphere();
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            // The cross product gives a turning axis perpendicular to the direction. It is close
            // to zero when the two are nearly parallel and could not be normalized, hence the
            // fallbacks: up first, then right for a vertical direction.
            Vector3 axis = glm::cross(direction, Random::onUnitSphere());
            if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(direction, Vector3Up);
            if (glm::dot(axis, axis) < 1e-8f) axis = Vector3Right;
            const float turn = Random::Range(-randomness, randomness);
            direction = AngleAxis(turn, glm::normalize(axis)) * -direction;
        }
        const float size = fadeOut ? static_cast<float>(n - i + 1) / static_cast<float>(n) : 1.0f;
        keys.push_back(direction * strength * size);
    }
    return keys;
}

}  // namespace engine::detail
