/*
 * Checks how texts are looked up by key, where language files are read from and how bad keys and
 * files are handled. The calls are static, so the language, its texts and the asset root are
 * shared state that the cases change as they go. Texts come in either as JSON passed straight to
 * LoadLanguage or from a file named after the language. Cases that need files write them to a
 * temporary folder and remove it at the end.
 */
#include "engine/i18n/localisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "tests/support/app_fixture.h"

using engine::Localisation;

class LocalisationTest : public AppFixture {};

TEST_F(LocalisationTest, ShippedEnglishTextsAreTheDefault) {
    EXPECT_EQ(Localisation::CurrentLanguage(), "en");
    EXPECT_EQ(Localisation::GetTranslation("menu_play"), "PLAY");
    EXPECT_TRUE(Localisation::HasKey("common_level"));
}

TEST_F(LocalisationTest, TextsAreReadFromTheAssetRoot) {
    const auto previous = engine::Assets::Root();
    const auto root = std::filesystem::temp_directory_path() / "sidestrike_texts_root_test";
    std::filesystem::create_directories(root / "texts");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // text is complete before the lookup.
    std::ofstream(root / "texts" / "en.json") << R"({"menu_play": "GO"})";
    engine::Assets::SetRoot(root);
    EXPECT_EQ(Localisation::GetTranslation("menu_play"), "GO");
    // Goes before the folder is removed, so the shared root does not keep pointing at it; a failed
    // EXPECT above still lets this run.
    engine::Assets::SetRoot(previous);
    std::filesystem::remove_all(root);
}

TEST_F(LocalisationTest, MissingKeyGivesTheKeyAndIsLoggedOncePerLanguage) {
    Localisation::LoadLanguage("en", R"({"a": "A"})", "en test");
    std::string text = "untouched";
    EXPECT_FALSE(Localisation::TryGetTranslation("missing_key", text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(Localisation::HasKey("missing_key"));
    // Neither TryGetTranslation nor HasKey logs a miss, and the first leaves its output argument
    // untouched.
    EXPECT_EQ(engine::Log::Count("missing_key"), 0);
    EXPECT_EQ(Localisation::GetTranslation("missing_key"), "missing_key");
    EXPECT_EQ(Localisation::GetTranslation("missing_key"), "missing_key");
    EXPECT_EQ(engine::Log::Count("no translation for \"missing_key\""), 1);
    // A new language starts the once-only rule afresh: the same key is logged again and the count
    // goes from 1 to 2.
    Localisation::LoadLanguage("de", R"({"a": "A"})", "de test");
    Localisation::GetTranslation("missing_key");
    EXPECT_EQ(engine::Log::Count("no translation for \"missing_key\""), 2);
}

TEST_F(LocalisationTest, BrokenLanguageFileIsRefusedNamingItAndKeepsTheLanguage) {
    const auto dir = std::filesystem::temp_directory_path() / "sidestrike_texts_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "en.json") << R"({"menu_play": "PLAY"})";
    std::ofstream(dir / "bad.json") << R"({"menu_play": "PLAY",)";
    std::ofstream(dir / "list.json") << R"(["menu_play"])";
    std::ofstream(dir / "num.json") << R"({"menu_play": 3})";
    std::ofstream(dir / "deep.json") << R"({"menu_play": )" << std::string(100000, '[')
                                     << std::string(100000, ']') << "}";
    Localisation::SetFolder(dir);
    // A good language comes first, so each refusal below has one to keep.
    Localisation::SetLanguage("en");
    const std::pair<const char*, const char*> cases[] = {{"bad", "malformed JSON"},
                                                         {"list", "expected an object"},
                                                         {"num", "menu_play: expected a string, got 3"},
                                                         {"deep", "nested deeper than 512 levels"},
                                                         {"fr", "no texts for language \"fr\""}};
    for (auto [language, message] : cases) {
        try {
            Localisation::SetLanguage(language);
            ADD_FAILURE() << language;
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            // The path is compared with forward slashes, and "fr", which has no file, must be
            // named by path too.
            EXPECT_NE(what.find((dir / (std::string(language) + ".json")).generic_string()),
                      std::string::npos)
                << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
        EXPECT_EQ(Localisation::CurrentLanguage(), "en");
        EXPECT_EQ(Localisation::GetTranslation("menu_play"), "PLAY");
    }
    std::filesystem::remove_all(dir);
}
