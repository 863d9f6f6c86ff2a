#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Translated texts by key, one JSON object of "key": "text" per language in
// <folder>/<language>.json, the folder being texts/ under the asset root unless SetFolder names
// another (the start-up check reads the same files). The language is loaded on its first use;
// English ("en") until told otherwise. Resets between tests.
class Localisation {
public:
    static constexpr const char* kDefaultLanguage = "en";

    // Where the language files are; empty: texts/ under the asset root again. Drops the loaded texts.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path folder();

    // Switches language and loads its file at once. Throws engine::Exception naming the file when
    // it is missing, malformed, not an object, or holds a value that is not a string; the
    // language then stays as it was.
    static void SetLanguage(const std::string& language);
    static const std::string& CurrentLanguage();
    // Loads a language from JSON text instead of a file; `source` names it in errors.
    static void LoadLanguage(const std::string& language, const std::string& json, const std::string& source);
    // Throws, naming the source, when the text is not a valid translation file; changes nothing.
    static void Validate(const std::string& json, const std::string& source);

    // The translation of `key` in the current language. A missing key gives the key itself and
    // logs one warning per key and language.
    static std::string GetTranslation(const std::string& key);
    // True and the text when the key has a translation; false (nothing logged) when it has none.
    static bool TryGetTranslation(const std::string& key, std::string& text);
    static bool HasKey(const std::string& key);
};

}  // namespace engine
