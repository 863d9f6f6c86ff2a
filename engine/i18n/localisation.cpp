/*
 * Keeps the texts of one language in a single shared state and answers key lookups from it. Texts
 * arrive either by the lazy load in EnsureLoaded, which logs a failure and carries on, or by
 * SetLanguage and LoadLanguage, which let the exception out. Both ways go through Parse, so files
 * and in-memory JSON obey the same rules. Lookups never switch language; they only trigger the
 * first load.
 */
#include "engine/i18n/localisation.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/assets/json_view.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/core/shown_text.h"
#include "engine/core/statics.h"

namespace engine {

namespace {

struct TextsState {
    std::filesystem::path folder;  // empty: texts/ under the asset root
    std::string language = Localisation::kDefaultLanguage;
    // At most one of loaded and loadFailed is true; both false means the current language has not
    // been tried yet.
    bool loaded = false;
    bool loadFailed = false;
    std::map<std::string, std::string> texts;
    std::set<std::string> warned;  // language + '\n' + key
};

TextsState& S() {
    static TextsState state;
    static StaticReset reset{[] { state = TextsState{}; }};
    return state;
}

std::map<std::string, std::string> Parse(const std::string& json, const std::string& source) {
    // Strict and bounded in depth, like every asset.
    const JsonDocument doc = JsonDocument::Parse(json, source + ": malformed JSON");
    const JsonView root = doc.root();
    if (!root.IsObject()) throw Exception(source + ": expected an object of \"key\": \"text\"");
    std::map<std::string, std::string> out;
    root.ForEachMember([&](const std::string& key, JsonView value) {
        if (!value.IsString())
            throw Exception(source + ": " + ShownText(key) + ": expected a string, got " + value.Describe());
        // The end hint makes insertion cheap when keys arrive in ascending order; other orders
        // still land correctly. A key already present keeps its first text.
        out.emplace_hint(out.end(), key, value.GetString());
        return true;
    });
    return out;
}

std::filesystem::path FileOf(const std::string& language) {
    return Localisation::folder() / (language + ".json");
}

std::map<std::string, std::string> ReadFile(const std::string& language) {
    const auto path = FileOf(language);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Exception(path.generic_string() + ": no texts for language \"" + language + "\"");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.generic_string());
}

// Loads the current language on first use; a broken file is reported once and reads as empty.
void EnsureLoaded() {
    auto& s = S();
    // A failed load is not retried on each lookup. SetFolder, SetLanguage or LoadLanguage clears
    // the failure.
    if (s.loaded || s.loadFailed) return;
    try {
        s.texts = ReadFile(s.language);
        s.loaded = true;
    } catch (const Exception& e) {
        s.loadFailed = true;
        Log::Error(std::string("Localisation: ") + e.what());
    }
}

}  // namespace

void Localisation::SetFolder(const std::filesystem::path& folder) {
    auto& s = S();
    s.folder = folder;
    // With both flags down, the next lookup reads the current language from the new folder. The
    // language and the set of warnings already given are kept.
    s.loaded = s.loadFailed = false;
    s.texts.clear();
}

std::filesystem::path Localisation::folder() {
    // Read when asked, so a root set later (by the app, by a test) counts.
    return S().folder.empty() ? Assets::Root() / "texts" : S().folder;
}

void Localisation::SetLanguage(const std::string& language) {
    // ReadFile can throw, so it runs before any state changes; setting the language first could
    // leave its name over the old language's texts.
    auto texts = ReadFile(language);
    auto& s = S();
    s.language = language;
    s.texts = std::move(texts);
    s.loaded = true;
    s.loadFailed = false;
}

const std::string& Localisation::CurrentLanguage() {
    return S().language;
}

void Localisation::LoadLanguage(const std::string& language, const std::string& json,
                                const std::string& source) {
    // Parsed before the state is touched, for the same reason as in SetLanguage. These texts last
    // until replaced: after SetFolder, the next lookup reads this language's file instead.
    auto texts = Parse(json, source);
    auto& s = S();
    s.language = language;
    s.texts = std::move(texts);
    s.loaded = true;
    s.loadFailed = false;
}

void Localisation::Validate(const std::string& json, const std::string& source) {
    (void)Parse(json, source);
}

std::string Localisation::GetTranslation(const std::string& key) {
    std::string text;
    if (TryGetTranslation(key, text)) return text;
    auto& s = S();
    // insert reports true only for a new entry, which limits the warning to once. The newline
    // keeps pairs apart: without it, "en" with "us" and "enu" with "s" would both be "enus".
    if (s.warned.insert(s.language + '\n' + key).second)
        Log::Warning("Localisation: no translation for \"" + key + "\" in \"" + s.language + "\"");
    return key;
}

bool Localisation::TryGetTranslation(const std::string& key, std::string& text) {
    EnsureLoaded();
    auto& s = S();
    auto it = s.texts.find(key);
    // On a miss the caller's text is left untouched.
    if (it == s.texts.end()) return false;
    text = it->second;
    return true;
}

bool Localisation::HasKey(const std::string& key) {
    EnsureLoaded();
    return S().texts.count(key) > 0;
}

}  // namespace engine
