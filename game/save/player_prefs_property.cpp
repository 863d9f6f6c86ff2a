/*
 * Holds the parts of the flag storage that need no template: reading a boolean word and reporting
 * a text that is not one.
 */
#include "game/save/player_prefs_property.h"

#include <cctype>

#include "engine/core/log.h"

namespace player_prefs_detail {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// "TRUE" and "true" both read as true; "1" or "true " gives nothing.
std::optional<bool> PropertyText<bool>::Read(std::string_view text) {
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    return std::nullopt;
}

void LogUnreadableProperty(const std::string& key, std::string_view text) {
    engine::Log::Error("PlayerPrefsProperty: saved flag \"" + key + "\" holds \"" + std::string(text) +
                       "\", which is not True or False; reading false until it is next set");
}

}  // namespace player_prefs_detail
