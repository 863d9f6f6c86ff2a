/*
 * Fetches a translation and fills in its markers, with one forward scan for each kind.
 */
#include "game/ui/translated_text.h"

#include "engine/i18n/localisation.h"

namespace Orvik::UI {

std::string ReplaceAll(std::string text, std::string_view marker, std::string_view by) {
    // An empty marker is found at every position, so the scan below would never end.
    if (marker.empty()) return text;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
        text.replace(at, marker.size(), by);
    return text;
}

std::string TranslatedLines(const std::string& key) {
    return ReplaceAll(engine::Localisation::GetTranslation(key), "%NEWLINE%", "\n");
}

std::string TranslatedLines(const std::string& key, std::string_view value) {
    // Since the value goes in first, a "%NEWLINE%" inside it also becomes a line break.
    return ReplaceAll(ReplaceAll(engine::Localisation::GetTranslation(key), "%VALUE%", value), "%NEWLINE%",
                      "\n");
}

}  // namespace Orvik::UI
