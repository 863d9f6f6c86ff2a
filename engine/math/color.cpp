/*
 * Converts colours to and from text. Parsing turns hex digits into bytes and divides by 255; the
 * hex writers reverse that through AppendByte, so eight parsed digits write back as the same
 * digits in upper case. FormatValue prints the floats as they are, without clamping.
 */
#include "engine/math/color.h"

#include "engine/core/number_format.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendByte(std::string& out, float component) {
    static const char digits[] = "0123456789ABCDEF";
    // Clamping first keeps value in 0..255, so both digit lookups stay inside the table. 0.5 gives
    // 127.5, which rounds to the even 128 and prints "80".
    int value = RoundToInt(Clamp01(component) * 255.0f);
    out += digits[value >> 4];
    out += digits[value & 15];
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when the text has only three components.
    float components[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    size_t width = shortForm ? 1 : 2;
    for (size_t i = 0; i * width < text.size(); ++i) {
        int high = HexDigit(text[i * width]);
        // A short digit counts twice: "F80" gives 255, 136 and 0, just like "FF8800".
        int low = shortForm ? high : HexDigit(text[i * width + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        components[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(components[0], components[1], components[2], components[3]);
}

std::string ToHtmlStringRGB(const Color& c) {
    std::string out;
    AppendByte(out, c.r);
    AppendByte(out, c.g);
    AppendByte(out, c.b);
    return out;
}

std::string ToHtmlStringRGBA(const Color& c) {
    std::string out = ToHtmlStringRGB(c);
    AppendByte(out, c.a);
    return out;
}

std::string FormatValue(const Color& c, std::string_view format) {
    if (format.empty()) format = "F3";
    return "RGBA(" + FormatNumber(c.r, format) + ", " + FormatNumber(c.g, format) + ", " +
           FormatNumber(c.b, format) + ", " + FormatNumber(c.a, format) + ")";
}

}  // namespace engine
