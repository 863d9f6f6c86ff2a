#pragma once

#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::white;
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

enum class GradientMode : int { Blend = 0, Fixed = 1 };

// Colour and alpha keys over 0..1, evaluated separately: blended linearly between keys (or held
// at the next key in Fixed mode), clamped outside them. No keys give white, alpha 1.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    GradientMode mode = GradientMode::Blend;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Keys are sorted by time; at most 8 of each are kept, as the original platform allowed.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
