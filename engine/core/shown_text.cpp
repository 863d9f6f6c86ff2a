/*
 * Turns arbitrary bytes into text fit for a message, walking the input once and copying, escaping
 * or stopping at each position. CharacterAt decides whether a non-ASCII byte starts a valid
 * character; if not, that one byte is escaped and the walk goes on with the next. The limit counts
 * input bytes, so escapes can make the result longer than it.
 */
#include "engine/core/shown_text.h"

#include <cstdio>

namespace engine {
namespace {

// Length of the well-formed UTF-8 character at text[i], or 0.
std::size_t CharacterAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0F,
    // giving 2, then 0x82, then 0x20AC, which passes the minimum of 0x800.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t i = 0;
    while (i < text.size() && i < limit) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
            ++i;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            shown += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
            ++i;
        } else if (std::size_t length = CharacterAt(text, i); length > 0 && i + length <= limit) {
            shown.append(text.substr(i, length));
            i += length;
        } else if (length > 0) {
            break;  // a character that would pass the limit is not cut in two
        } else {
            // Four characters, such as \xFF, and the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
            ++i;
        }
    }
    if (i < text.size()) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

}  // namespace engine
