#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time). An infinite tangent on either side of a segment
// holds the segment's first value until its second key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// A curve through keys sorted by time, each segment a cubic Hermite spline from the first key's
// value and out-tangent to the second's value and in-tangent. Before the first key it keeps the
// first value, after the last the last value. No keys: 0 everywhere; one key: its value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (keys of equal time keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through (t0, v0) and (t1, v1); one key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends; one key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // value from t0 to t1 (and, clamped, everywhere).
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Adds a key with flat tangents; returns its index, or -1 when a key already has that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and re-sorts; returns its new index. When another key already has
    // the new time, the key keeps its old time. Throws engine::Exception for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    void ClearKeys() { keys_.clear(); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](int index) const;
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    void CheckIndex(int index) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
