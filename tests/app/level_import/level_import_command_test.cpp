/*
 * Runs the level import command in-process on small hand-written sheets and checks its exit code,
 * its log and the table file it writes. Sheets come from a temporary folder or from a local HTTP
 * server, and the result is read both as raw text and through the engine's asset loader. The
 * fixture moves the asset root into the temporary folder and puts it back, because that root is
 * shared by the whole process. A table must be imported before it is loaded, and the assets are
 * reset before a second import in the same test.
 */
#include "app/level_import/level_import_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "game/core/game_types.h"
#include "game/data/level_sheet_import.h"
#include "game/data/table_progression.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_http_server.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvik::Data;

// Twelve columns; a row's commas decide which one a cell belongs to. In ",EndWave,,,,30" the 30 is
// the sixth cell and so falls under "value".
const std::string kHeader = "lvl,command,mult,enemy,direction,value,heart,berserk,weapon,oKey,p,v\n";
// A valid sheet: the Spawn row asks for 2 enemies and lists two offsets, "2;4". The 200 on the
// "end" row is what the tests expect as endLevelReward.
const std::string kStreets = kHeader +
                             "start\n"
                             ",BeginWave\n"
                             ",Spawn,2,Fighter,Left,2;4\n"
                             ",WaitKillAll\n"
                             ",EndWave,,,,30\n"
                             "end,,,,,200\n";
// Also valid, but a hard level. Its BeginWave row skips to the last three columns, so Biker,
// Health and 300 land under oKey, p and v and become the wave's one modificator.
const std::string kDocks = kHeader +
                           "start\n"
                           "hard level\n"
                           ",BeginWave,,,,,,,,Biker,Health,300\n"
                           ",Spawn,1,Biker,Right,\n"
                           ",EndWave,,,,50\n"
                           "end,,,,,400\n";
// Asks for 3 enemies but gives only two offsets, so the import has to reject it.
const std::string kBroken = kHeader +
                            "start\n"
                            ",BeginWave\n"
                            ",Spawn,3,Fighter,Left,2;4\n"
                            ",EndWave\n"
                            "end,,,,,200\n";

// Gives each test a folder of its own, with a place for the sheets and an assets tree for the
// result, so tests do not see each other's files.
class LevelImportCommandTest : public AppFixture {
protected:
    LevelImportCommandTest() {
        RegisterGameTypes();
        // mkdtemp overwrites the X characters in place, which is why the pattern is a mutable
        // string and is read back only after the call.
        std::string pattern = (fs::temp_directory_path() / "sidestrike-level-import-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        sheets = temp / "sheets";
        fs::create_directories(sheets);
        // The output folder has to exist beforehand: the command reports a missing one as a write
        // failure and does not create it.
        fs::create_directories(temp / "assets" / "tables");
        out = temp / "assets" / "tables" / "levels.json";
        previousRoot = engine::Assets::Root();
    }
    ~LevelImportCommandTest() override {
        engine::Assets::SetRoot(previousRoot);
        // The error_code overload keeps a failed clean-up from throwing out of a destructor.
        std::error_code ignored;
        fs::remove_all(temp, ignored);
    }

    void Sheet(const std::string& id, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a following Run. Writing an id again replaces its sheet.
        std::ofstream(sheets / (id + ".csv")) << text;
    }
    static std::string Read(const fs::path& file) {
        // Binary mode, because callers compare the text byte for byte.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Appends --out to its own copy of the arguments, so the table goes to the temporary folder. A
    // test that needs another target or none calls LevelImportCommand::Run directly.
    int Run(std::vector<std::string> args) {
        args.push_back("--out");
        args.push_back(out.string());
        return LevelImportCommand::Run(args);
    }
    // The written table, loaded back the way the game loads it.
    TableProgression& Load() {
        engine::Assets::SetRoot(temp / "assets");
        return *engine::Assets::Load<TableProgression>("tables/levels");
    }

    fs::path temp, sheets, out, previousRoot;
};

// Exit code 2 stands for a command line that cannot be used, as opposed to 1 for an import that
// started and failed.
TEST_F(LevelImportCommandTest, BadOptionsExitWithTwoAndTouchNothing) {
    TestHttpServer server;
    const std::string doc = server.Url("/doc");
    // In order: no source, an option without its value, an unknown option, two sources at once, an
    // address without sheet ids, two schemes other than http, an address with no scheme, and an
    // empty id in the middle of the list.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--sheets"},
        {"--frobnicate"},
        {"--sheets", sheets.string(), "--url", doc, "--sheet-ids", "1"},
        {"--url", doc},
        {"--url", "ftp://127.0.0.1/doc", "--sheet-ids", "1"},
        {"--url", "file:///etc", "--sheet-ids", "1"},
        {"--url", "127.0.0.1/doc", "--sheet-ids", "1"},
        {"--sheets", sheets.string(), "--sheet-ids", "a,,b"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
    }
    // Some of these cases name a working server, so an empty request list shows they were turned
    // down before anything was fetched.
    EXPECT_TRUE(server.requested().empty());
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(LevelImportCommand::Run({"--help"}), 0);
}

TEST_F(LevelImportCommandTest, SheetsOfAFolderAreLocationsInFileNameOrder) {
    // Written in the reverse of name order, so the expected order cannot come from the order of
    // creation.
    Sheet("2_docks", kDocks);
    Sheet("1_streets", kStreets);
    ASSERT_EQ(Run({"--sheets", sheets.string()}), 0);
    EXPECT_TRUE(engine::Log::Contains("All Done"));
    // The table is first written beside its target under this name; after a success only the
    // target may remain.
    EXPECT_FALSE(fs::exists(out.string() + ".new"));

    // Taken before loading, so it can be compared with the text made from the loaded table further
    // down.
    const std::string text = Read(out);
    TableProgression& table = Load();
    EXPECT_EQ(table.sheetsIDs, (std::vector<std::string>{"1_streets", "2_docks"}));
    EXPECT_EQ(table.tableUrl, "");
    ASSERT_EQ(table.levels.size(), 2u);
    // A level's location is the position of its sheet in the import, counted from 0.
    EXPECT_EQ(table.levels[0].location, 0);
    EXPECT_EQ(table.levels[0].endLevelReward, 200);
    EXPECT_EQ(table.levels[1].location, 1);
    EXPECT_TRUE(table.levels[1].IsHard);
    ASSERT_EQ(table.levels[1].waves[0].modificators.size(), 1u);
    EXPECT_EQ(table.levels[1].waves[0].modificators[0].parametrModificators[0].value, 300.0f);
    // What is written reads back to the same text: the file is the table and nothing else.
    EXPECT_EQ(LevelImportCommand::TableText(table), text);
    EXPECT_NE(text.find("\n      \"waves\": [\n"), std::string::npos)
        << "levels and waves get lines of their own";
    EXPECT_NE(text.find("\n            {\"type\":\"NodeSpawnGroupEnemy\",\"enemies\":[{"), std::string::npos)
        << "a wave command stays on one line";

    // Given ids pick the files and their order.
    engine::Assets::Reset();
    ASSERT_EQ(Run({"--sheets", sheets.string(), "--sheet-ids", "2_docks"}), 0);
    EXPECT_EQ(Load().levels.size(), 1u);
    EXPECT_TRUE(Load().levels[0].IsHard);
    // The same sheet was location 1 above. Chosen alone it becomes 0, so the number follows the
    // list of ids and not the file name.
    EXPECT_EQ(Load().levels[0].location, 0);
}

// Covers failures in reading, parsing and writing; after each one the table from the first import
// must be unchanged.
TEST_F(LevelImportCommandTest, FailedImportLeavesTheOldTableUntouched) {
    Sheet("1_streets", kStreets);
    ASSERT_EQ(Run({"--sheets", sheets.string()}), 0);
    const std::string before = Read(out);

    struct Case {
        const char* name;
        std::string sheet;
    };
    // Three ways to fail: a wrong number of offsets, a misspelled enemy, and a level that is
    // started but never ended.
    const Case cases[] = {
        {"offsets mismatch", kBroken},
        {"unreadable cell", kHeader + "start\n,BeginWave\n,Spawn,1,Fightr\n,EndWave\nend,,,,,1\n"},
        {"unbalanced braces", kHeader + "start\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first sheet stays valid throughout, so one bad sheet must hold back the whole table,
        // not just its own levels.
        Sheet("2_docks", c.sheet);
        EXPECT_EQ(Run({"--sheets", sheets.string()}), 1);
        EXPECT_EQ(Read(out), before);
        EXPECT_FALSE(fs::exists(out.string() + ".new"));
    }
    // The ids leave out 2_docks, which still holds the last broken sheet, so the failure can only
    // come from the missing file.
    EXPECT_EQ(Run({"--sheets", sheets.string(), "--sheet-ids", "1_streets,missing"}), 1);
    EXPECT_TRUE(engine::Log::Contains("missing: cannot read", engine::LogLevel::Error));
    EXPECT_EQ(Run({"--sheets", (temp / "nowhere").string()}), 1);
    EXPECT_EQ(Read(out), before);

    // A target that cannot be replaced is reported with the system's reason, and nothing is left
    // beside it.
    fs::remove(sheets / "2_docks.csv");
    ::testing::internal::CaptureStderr();
    // Called directly because Run would add a second --out. The broken sheet was removed just
    // before, so the import gets as far as writing.
    EXPECT_EQ(
        LevelImportCommand::Run({"--sheets", sheets.string(), "--out", (temp / "no" / "such.json").string()}),
        1);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("cannot write " + (temp / "no" / "such.json.new").string() +
                         ": No such file or directory"),
              std::string::npos)
        << error;
    // The missing folder must not have been created on the way to the error.
    EXPECT_FALSE(fs::exists(temp / "no"));
}

TEST_F(LevelImportCommandTest, APartWrittenTableLeftByAKilledRunIsRemovedByTheNext) {
    const fs::path stale = out.string() + ".new";
    // The leftover has to go whether the new import fails, as with the first sheet, or succeeds,
    // as with the second.
    for (const std::string& sheet : {kBroken, kStreets}) {
        std::ofstream(stale) << "{\"type\": \"TablePro";
        Sheet("1_streets", sheet);
        ::testing::internal::CaptureStdout();
        // The exit code is not looked at, since it differs between the two rounds.
        Run({"--sheets", sheets.string()});
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_NE(said.find("removed " + stale.string() + ", left by an import that did not finish"),
                  std::string::npos)
            << said;
    }
}

// Adds a server that offers the two valid sheets under the export addresses the command builds
// from a document address and a sheet id.
class LevelImportDownloadTest : public LevelImportCommandTest {
protected:
    LevelImportDownloadTest() {
        server.Route("/doc/export?format=csv&gid=11", kStreets);
        server.Route("/doc/export?format=csv&gid=7", kDocks);
    }
    TestHttpServer server;
};

TEST_F(LevelImportDownloadTest, EachSheetIsDownloadedInOrderAndImportedAsFromFiles) {
    // 11 before 7 is neither numeric order nor its reverse by accident of names: the requests and
    // the table must both keep the order given.
    ASSERT_EQ(Run({"--url", server.Url("/doc"), "--sheet-ids", "11,7"}), 0);
    EXPECT_EQ(server.requested(),
              (std::vector<std::string>{"/doc/export?format=csv&gid=11", "/doc/export?format=csv&gid=7"}));
    using engine::Log;
    EXPECT_TRUE(Log::Contains("Done 11"));
    EXPECT_TRUE(Log::Contains("Done 7"));
    EXPECT_TRUE(Log::Contains("All Done"));

    // Kept now because the second import below overwrites the same output file.
    std::string downloaded = Read(out);
    TableProgression& table = Load();
    EXPECT_EQ(table.tableUrl, server.Url("/doc"));
    EXPECT_EQ(table.sheetsIDs, (std::vector<std::string>{"11", "7"}));
    ASSERT_EQ(table.levels.size(), 2u);
    EXPECT_EQ(table.levels[1].location, 1);

    // The same sheets from files give the same levels.
    Sheet("11", kStreets);
    // The files are named after the ids, so sheetsIDs comes out equal and tableUrl is the one
    // expected difference.
    Sheet("7", kDocks);
    engine::Assets::Reset();
    ASSERT_EQ(Run({"--sheets", sheets.string(), "--sheet-ids", "11,7"}), 0);
    const std::string url = "\"tableUrl\": \"" + server.Url("/doc") + "\"";
    // Blanks the address so the two texts can be compared whole. If it were not in the text, find
    // would return npos and replace would throw, failing the test.
    downloaded.replace(downloaded.find(url), url.size(), "\"tableUrl\": \"\"");
    EXPECT_EQ(Read(out), downloaded);
}

TEST_F(LevelImportDownloadTest, FailedDownloadStopsTheImportAndWritesNothing) {
    // No route exists for 404, and it stands between two good sheets to show what happens before
    // and after a failure.
    ASSERT_EQ(Run({"--url", server.Url("/doc"), "--sheet-ids", "11,404,7"}), 1);
    EXPECT_EQ(server.requested(),
              (std::vector<std::string>{"/doc/export?format=csv&gid=11", "/doc/export?format=csv&gid=404"}))
        << "nothing is fetched after a failure";
    EXPECT_TRUE(engine::Log::Contains("404: download failed:", engine::LogLevel::Error));
    EXPECT_FALSE(engine::Log::Contains("All Done"));
    EXPECT_FALSE(fs::exists(out));

    // A sheet that arrives broken stops it the same way.
    server.Route("/doc/export?format=csv&gid=11", kBroken);
    EXPECT_EQ(Run({"--url", server.Url("/doc") + "/", "--sheet-ids", "11,7"}), 1);
    // Two requests from the first run and one from this: sheet 7 is not fetched once 11 has
    // failed.
    EXPECT_EQ(server.requested().size(), 3u);
    EXPECT_FALSE(fs::exists(out));
}

// Uses the importer directly, so the check is shown to hold without the command's own option
// checks in front of it.
TEST_F(LevelImportDownloadTest, OnlyHttpAndHttpsAddressesAreFetched) {
    TableProgression table;
    table.tableUrl = "file:///etc";
    table.sheetsIDs = {"passwd"};
    LevelSheetImport importer(table);
    // Both start at the opposite of the expected result, so a callback that never ran cannot pass.
    // It must have run by the time the import call returns.
    bool done = false, ok = true;
    importer.ImportFromGoogleSheets([&](bool success) {
        done = true;
        ok = success;
    });
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    EXPECT_EQ(importer.errors().front(), "only http and https addresses are fetched, not \"file:///etc\"");
    // Nothing was queued either, so no request could go out later.
    EXPECT_EQ(engine::Http::pendingCount(), 0u);
}

}  // namespace

namespace {

// The game's own level sheets and the level table built from them.
class ShippedLevelsTest : public LevelImportCommandTest {
protected:
    // The source tree's assets, read in place; the fixture still sends the output to the temporary
    // folder.
    const fs::path source = fs::path(SIDESTRIKE_SOURCE_DIR) / "assets";
};

TEST_F(ShippedLevelsTest, TheTableInAssetsIsWhatTheSheetsProduce) {
    ASSERT_EQ(Run({"--sheets", (source / "levels").string()}), 0);
    // A byte comparison, so a change to the sheets or to the text layout calls for rebuilding the
    // shipped table.
    EXPECT_EQ(Read(out), Read(source / (std::string(LevelImportCommand::kTablePath) + ".json")))
        << "rebuild it: build/asan/bin/level-import --sheets assets/levels";
}

TEST_F(ShippedLevelsTest, TheLevelsCoverEveryKindOfLevelAndEveryEnemy) {
    ASSERT_EQ(Run({"--sheets", (source / "levels").string()}), 0);
    const TableProgression& table = Load();
    ASSERT_GE(table.levels.size(), 30u);
    EXPECT_EQ(table.sheetsIDs, (std::vector<std::string>{"location_1", "location_2", "location_3"}));

    std::set<LevelType> types;
    std::set<EnemiesData::ItemID> kinds;
    int hard = 0;
    std::map<int, std::vector<int>> enemiesByLocation;
    for (const LevelScript& level : table.levels) {
        SCOPED_TRACE("level " + std::to_string(level.levelIndex + 1));
        types.insert(level.type);
        hard += level.IsHard;
        EXPECT_GE(level.location, 0);
        EXPECT_LT(level.location, 3);
        // Compared as two booleans, so it fails both when a bonus level lacks its container and
        // when another type has one. The ability check works the same way.
        EXPECT_EQ(level.type == LevelType::Bonus, level.bonusContainer != nullptr);
        EXPECT_EQ(level.type == LevelType::Ability, level.abilityContainer != nullptr);
        EXPECT_GT(level.endLevelReward, 0);
        bool bossWave = false;
        int enemies = 0;
        for (const WaveScript& wave : level.waves) {
            enemies += wave.enemiesOnLevel;
            EXPECT_GT(wave.waveReward, 0);
            if (wave.isBossFight) {
                bossWave = true;
                EXPECT_NE(wave.boss, EnemiesData::ItemID::None);
            }
            // Commands are held by a base type; only spawn groups name enemies, so the others are
            // passed over by the cast.
            for (const auto& command : wave.commands)
                if (auto* spawn = dynamic_cast<const Orvik::RuntimeFlow::NodeSpawnGroupEnemy*>(command.get()))
                    for (const auto& e : spawn->enemies) kinds.insert(e.key);
        }
        // Holds in both directions: a boss level needs a boss wave, and no other type may have
        // one.
        EXPECT_EQ(bossWave, level.type == LevelType::Boss);
        // Levels are added in table order, so front and back below are a location's first and last
        // level.
        enemiesByLocation[level.location].push_back(enemies);
    }
    EXPECT_EQ(types.size(), 4u) << "normal, bonus, ability and boss levels";
    EXPECT_GE(hard, 3);
    // Goes through the enum itself, so an enemy added to it fails here until some level spawns it.
    for (const auto& entry : engine::EnumValues<EnemiesData::ItemID>())
        if (entry.value != EnemiesData::ItemID::None) {
            EXPECT_TRUE(kinds.count(entry.value)) << entry.name;
        }
    // Each location ends bigger than it starts, and each starts above the one before.
    for (const auto& [location, counts] : enemiesByLocation) {
        // Strictly less, so a location needs at least two levels to pass.
        EXPECT_LT(counts.front(), counts.back()) << "location " << location;
        if (location > 0) {
            EXPECT_GT(counts.front(), enemiesByLocation[location - 1].front()) << "location " << location;
        }
    }
}

}  // namespace
