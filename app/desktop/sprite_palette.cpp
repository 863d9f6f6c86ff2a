/*
 * Turns a name into a colour in two stages: the lower-cased name is searched for the words of a
 * fixed table, and a name without a match is hashed to a hue that FromHue converts to RGB.
 */
#include "app/desktop/sprite_palette.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace desktop {
namespace {

struct Word {
    const char* word;
    engine::Color color;
};

// Longer words first: "darkred" must not read as "red" only.
constexpr std::array<Word, 14> kWords{{
    {"orange", {1.0f, 0.6f, 0.15f, 1}},
    {"purple", {0.6f, 0.3f, 0.85f, 1}},
    {"yellow", {1.0f, 0.9f, 0.2f, 1}},
    {"violet", {0.6f, 0.3f, 0.85f, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0.08f, 0.08f, 0.08f, 1}},
    {"green", {0.3f, 0.8f, 0.3f, 1}},
    {"brown", {0.55f, 0.35f, 0.2f, 1}},
    {"gold", {1.0f, 0.8f, 0.25f, 1}},
    {"gray", {0.55f, 0.55f, 0.55f, 1}},
    {"grey", {0.55f, 0.55f, 0.55f, 1}},
    {"pink", {1.0f, 0.55f, 0.75f, 1}},
    {"blue", {0.3f, 0.5f, 0.95f, 1}},
    {"red", {0.9f, 0.25f, 0.2f, 1}},
}};

// Standard HSV to RGB for a hue from 0 to below 1. Hue 0.5 gives h = 3, sector 3 and f = 0; with
// saturation 0.35 and value 0.95 the result is (0.6175, 0.95, 0.95), a light cyan.
engine::Color FromHue(float hue, float saturation, float value) {
    const float h = hue * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f),
                t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0:
            return {value, t, p, 1};
        case 1:
            return {q, value, p, 1};
        case 2:
            return {p, value, t, 1};
        case 3:
            return {p, q, value, 1};
        case 4:
            return {t, p, value, 1};
        default:
            return {value, p, q, 1};
    }
}

}  // namespace

engine::Color SpritePalette::ColorOf(std::string_view spriteName) {
    if (spriteName.empty()) return engine::Color::white;
    std::string lower(spriteName);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Table order decides, not the place in the name: "red_gold" is gold.
    for (const Word& w : kWords)
        if (lower.find(w.word) != std::string::npos) return w.color;
    // FNV-1a over the lower-cased bytes, so names that differ only in case share a hue.
    uint32_t hash = 2166136261u;
    for (char c : lower) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return FromHue(static_cast<float>(hash % 360u) / 360.0f, 0.35f, 0.95f);
}

}  // namespace desktop
