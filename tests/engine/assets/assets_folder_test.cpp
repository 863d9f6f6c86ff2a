/*
 * Checks Assets::CheckAll, which loads the files under the asset root and returns one message for
 * each fault. The first test runs it on the project's own folder, with the game's types
 * registered; the others run it on small folders written for the purpose, with faults put in
 * deliberately.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/core/scene_manager.h"
#include "game/core/game_types.h"
#include "tests/engine/assets/asset_fixture.h"
#include "tests/support/app_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;

// Every file of the project's assets/ loads by its kind, with the engine's and the game's types.
class AssetsFolderTest : public AppFixture {};

// Based on AppFixture rather than AssetFixture, so the root stays that of the project. Each error
// becomes a failure of its own, and one run lists them all.
TEST_F(AssetsFolderTest, EveryFileUnderAssetsLoads) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    ASSERT_TRUE(std::filesystem::is_directory(Assets::Root())) << Assets::Root();
    const auto errors = Assets::CheckAll();
    for (const auto& e : errors) ADD_FAILURE() << e;
    Assets::Reset();
}

class CheckAllTest : public AssetFixture {};

TEST_F(CheckAllTest, EachFileIsLoadedByTheKindItNamesAndEveryBrokenOneIsReported) {
    Write("tables/t.json", R"({"type":"Table","enemy":"@templates/e"})");
    Write("templates/e.json", R"({"type":"GameObject","components":[{"type":"Mover"}]})");
    Write("scenes/S.json", R"({"type":"Scene","objects":[{"template":"@templates/e"},{"name":"x"}]})");
    Write("scenes/Bad.json", R"({"type":"Scene","objects":[{"name":"x","active":"yes"}]})");
    Write("graphs/g.json", R"({"type":"Graph","nodes":[]})");
    Write("texts/en.json", R"({"hello":3})");  // texts have a format of their own, checked by their folder
    Write("sheets/level.csv", "not json");
    std::vector<std::string> graphs;
    // The handler gets the path relative to the root and without its extension, as Load takes it.
    Assets::RegisterKind("Graph", [&](const std::string& path) { graphs.push_back(path); });

    const size_t roots = engine::SceneManager::GetActiveScene().rootCount();
    const auto errors = Assets::CheckAll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "assets/scenes/Bad.json: objects[0].active: expected true or false, got \"yes\"");
    EXPECT_EQ(errors[1].rfind("assets/texts/en.json", 0), 0u) << errors[1];
    EXPECT_EQ(graphs, std::vector<std::string>{"graphs/g"});
    // Lets a frame pass before the roots of the active scene are counted again.
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), roots)
        << "checked scenes leave nothing behind";
    // The six JSON files, broken ones included; the CSV file is not an asset and is left out.
    EXPECT_EQ(Assets::List().size(), 6u);
    // The handler above holds a reference to the local vector, so it is replaced before that
    // vector goes out of scope.
    Assets::RegisterKind("Graph", [](const std::string&) {});
}

TEST_F(CheckAllTest, ABrokenFileIsReportedOnceHoweverManyFilesReferToIt) {
    Write("templates/e.json", R"({"type":"GameObject","colour":1})");
    Write("tables/a.json", R"({"type":"Table","enemy":"@templates/e"})");
    Write("tables/b.json", R"({"type":"Table","enemy":"@templates/e"})");
    Write("scenes/S.json", R"({"type":"Scene","objects":[{"template":"@templates/e"}]})");
    // Three files lead to the broken template, and it is also checked itself; still one error is
    // expected, under the template's own name.
    const auto errors = Assets::CheckAll();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("assets/templates/e.json: colour: unknown member", 0), 0u) << errors[0];
}

// A place under the root that cannot be read is a broken file like any other: named, not thrown.
TEST_F(CheckAllTest, AnUnreadablePlaceUnderTheRootIsReportedByName) {
    Write("tables/t.json", R"({"type":"Table"})");
    // The link's target is relative to its own folder, so it points at itself and cannot be
    // resolved.
    std::filesystem::create_symlink("loop.json", root / "tables/loop.json");
    std::vector<std::string> errors;
    const auto listed = Assets::List(errors);
    EXPECT_EQ(listed, std::vector<std::string>{"tables/t"});
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find((root / "tables/loop.json").string()), std::string::npos) << errors[0];
    const auto checked = Assets::CheckAll();
    ASSERT_EQ(checked.size(), 1u) << ::testing::PrintToString(checked);
    // CheckAll passes on the message that List gave, so the two must read the same.
    EXPECT_EQ(checked[0], errors[0]);
}

}  // namespace
}  // namespace assets_test
