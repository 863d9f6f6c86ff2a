/*
 * Evaluates and edits a curve held as a vector of keys. The binary searches in Evaluate, AddKey
 * and MoveKey rely on the keys being sorted by time, so each edit either sorts, inserts at the
 * sorted place or only removes. Indices are positions in that order and shift when keys are added,
 * moved or removed.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/exception.h"

namespace engine {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Equal times are accepted here, unlike in AddKey, and make a jump: with keys at 0, 1, 1 and
    // 2, Evaluate(1) starts from the second key at 1.
    std::stable_sort(keys.begin(), keys.end(), EarlierTime);
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0}};
    // Tangents equal to the chord's slope reduce the cubic to a line: from (0, 0) to (2, 10) the
    // slope is 5, and time 1 gives 5.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0}};
    // The omitted tangents are zero, so a quarter of the way in time covers only 0.15625 of the
    // change in value.
    return AnimationCurve{{t0, v0}, {t1, v1}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve{{t0, value}};
    return AnimationCurve{{t0, value}, {t1, value}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails every comparison, so without its own test it would reach the search, which would
    // return end() to be dereferenced.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment [k0, k1) holding time; k0.time < time < k1.time is guaranteed by the tests above.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    // Must come before the cubic, where an infinite tangent would give infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are per unit of time while s runs from 0 to 1, so they are scaled by the segment's
    // length.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // lower_bound finds the first key not earlier than the new one, so only that key can share its
    // time.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index);
    Keyframe moved = key;
    float oldTime = keys_[static_cast<size_t>(index)].time;
    // Removed before the clash search so the key cannot clash with itself. With times 0, 1 and 2,
    // moving key 0 to time 3 returns 2; moving it to time 2 returns 0, keeping the old time but
    // taking the new value and tangents.
    keys_.erase(keys_.begin() + index);
    auto clash =
        std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& k) { return k.time == moved.time; });
    if (clash != keys_.end()) moved.time = oldTime;
    auto at = std::upper_bound(keys_.begin(), keys_.end(), moved, EarlierTime);
    auto inserted = keys_.insert(at, moved);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index);
    return keys_[static_cast<size_t>(index)];
}

void AnimationCurve::CheckIndex(int index) const {
    if (index < 0 || index >= length())
        throw Exception("AnimationCurve: key " + std::to_string(index) + " of " + std::to_string(length()));
}

}  // namespace engine
