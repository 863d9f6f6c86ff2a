#pragma once

#include <vector>

#include "engine/core/enum_names.h"
#include "engine/math/color.h"

namespace engine {

class Fields;

struct GradientColorKey {
    Color color = Color::white;
    float time = 0.0f;  // 0..1
    void Reflect(Fields& f);
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
    void Reflect(Fields& f);
};

enum class GradientMode : int { Blend = 0, Fixed = 1 };
ENGINE_ENUM_NAMES(GradientMode, Blend, Fixed)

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
    void Reflect(Fields& f);  // mode, colorKeys, alphaKeys

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
