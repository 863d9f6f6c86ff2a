/*
 * Evaluates a colour ramp whose colour and alpha come from two separate key lists, each sampled at
 * the same time and then joined. SetKeys sorts, cuts and clamps both lists, while Reflect reaches
 * them directly, so Evaluate checks the order before it samples. Sampling depends on that order.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include "engine/assets/fields.h"

namespace engine {

namespace {
constexpr size_t kMaxKeys = 8;

template <class Key>
void Prepare(std::vector<Key>& keys) {
    // Stable, so keys sharing a time keep their given order, which decides the two sides of a hard
    // step. Sorting comes before the cut, so the keys dropped are the latest in time, not the last
    // given.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
    for (auto& k : keys) k.time = Clamp01(k.time);
}

// The value of keys at t: `get` reads a key's value, `mix` blends two.
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get, Mix mix) {
    // Needs at least one key; Evaluate skips empty lists.
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not before t. With keys at 0.2 and 0.6, t = 0.3 gives u = 0.25;
        // Fixed takes the key at 0.6 whole. With two keys at 0.5, t = 0.5 takes the first and
        // anything later starts from the second.
        if (t <= keys[i].time) {
            if (mode == GradientMode::Fixed) return get(keys[i]);
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), u);
        }
    }
    return get(keys.back());
}
}  // namespace

void GradientColorKey::Reflect(Fields& f) {
    f("color", color);
    f("time", time);
}

void GradientAlphaKey::Reflect(Fields& f) {
    f("alpha", alpha);
    f("time", time);
}

void Gradient::Reflect(Fields& f) {
    f("mode", mode);
    f("colorKeys", colorKeys_);
    f("alphaKeys", alphaKeys_);
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Prepare(colorKeys);
    Prepare(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // Keys filled in by data may come unsorted.
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    if (!std::is_sorted(colorKeys_.begin(), colorKeys_.end(), byTime) ||
        !std::is_sorted(alphaKeys_.begin(), alphaKeys_.end(), byTime)) {
        // The constructor sorts the copy's keys, so the inner call can sample them. This gradient
        // stays unsorted, and the copy is made again on each call.
        Gradient sorted(colorKeys_, alphaKeys_);
        // The constructor takes keys alone, so the mode has to be carried over.
        sorted.mode = mode;
        return sorted.Evaluate(time);
    }
    const float t = Clamp01(time);
    Color c = Color::white;
    if (!colorKeys_.empty())
        c = Sample(
            colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color; },
            [](const Color& a, const Color& b, float u) { return LerpUnclamped(a, b, u); });
    float alpha = 1.0f;
    if (!alphaKeys_.empty())
        alpha = Sample(
            alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float u) { return a + (b - a) * u; });
    // Replaces whatever alpha the colour keys hold; without alpha keys the result is opaque, and
    // without colour keys it is white.
    return c.WithAlpha(alpha);
}

// Compares keys position by position, so the same keys stored in another order count as different.
bool Gradient::operator==(const Gradient& o) const {
    if (mode != o.mode || colorKeys_.size() != o.colorKeys_.size() ||
        alphaKeys_.size() != o.alphaKeys_.size())
        return false;
    for (size_t i = 0; i < colorKeys_.size(); ++i)
        if (!(colorKeys_[i].color == o.colorKeys_[i].color) || colorKeys_[i].time != o.colorKeys_[i].time)
            return false;
    for (size_t i = 0; i < alphaKeys_.size(); ++i)
        if (alphaKeys_[i].alpha != o.alphaKeys_[i].alpha || alphaKeys_[i].time != o.alphaKeys_[i].time)
            return false;
    return true;
}

}  // namespace engine
