/*
 * Fills named placeholders in a pattern and cuts text to a number of UTF-8 characters. The
 * formatter walks the brace groups from left to right, copies the text between them unchanged, and
 * uses the number of braces to tell escaped text from a value.
 */
#include "game/core/utility/string_utility.h"

#include <regex>

namespace {

// A run of opening braces, a name without closing braces, a run of closing braces.
const std::regex& Placeholder() {
    static const std::regex expression(R"((\{+)([^\}]+)(\}+))");
    return expression;
}

}  // namespace

std::string StringUtility::FormatWith(const std::string& pattern,
                                      const std::function<void(Values&)>& collect) {
    Values values;
    bool collected = false;
    std::string out;
    auto last = pattern.cbegin();
    for (std::sregex_iterator it(pattern.begin(), pattern.end(), Placeholder()), end; it != end; ++it) {
        const std::smatch& match = *it;
        out.append(last, match[0].first);
        last = match[0].second;
        // Each pair of braces yields one literal brace, and an odd one left over marks a
        // placeholder. With a = 5, "{a}" gives "5", "{{a}}" gives "{a}" and "{{{a}}}" gives "{5}".
        const size_t open = match[1].length();
        const size_t close = match[3].length();
        if (open % 2 != close % 2) throw InvalidOperationException("Unbalanced braces");
        std::string replacement(open / 2, '{');
        const std::string name = match[2].str();
        if (open % 2 == 0) {
            replacement += name;
        } else {
            // Values are collected at the first real placeholder and then reused, so a pattern
            // with only escaped braces does not call collect.
            if (!collected) {
                collect(values);
                collected = true;
            }
            const std::string* value = values.Find(name);
            if (!value) throw ArgumentException("Not found: " + name, "pattern");
            replacement += *value;
        }
        replacement.append(close / 2, '}');
        out += replacement;
    }
    out.append(last, pattern.cend());
    return out;
}

// Counts whole characters, not bytes: "é" takes two bytes but counts once, so a limit of 1 keeps
// both.
std::string StringUtility::Truncate(const std::string& value, int maxLength) {
    if (maxLength < 0) maxLength = 0;
    size_t bytes = 0;
    int characters = 0;
    while (bytes < value.size() && characters < maxLength) {
        // Skip the continuation bytes of one UTF-8 character.
        ++bytes;
        while (bytes < value.size() && (static_cast<unsigned char>(value[bytes]) & 0xC0) == 0x80) ++bytes;
        ++characters;
    }
    return bytes < value.size() ? value.substr(0, bytes) : value;
}
