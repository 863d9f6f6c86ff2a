/*
 * Loads the game's tables through DB::Instance() and checks them from two sides. DataSetTest reads
 * the shipped assets and asserts that the records, back pointers and figures the game looks up are
 * there. BrokenDataTest copies those assets to a temporary folder, damages a table in the copy and
 * expects the load to throw an engine::Exception whose text names the fault. Both work on state
 * reached through static calls, the asset root and the loaded assets, so they register the game's
 * types before the first load and reset or restore that state afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/enum_names.h"
#include "engine/core/scene_manager.h"
#include "engine/math/random.h"
#include "game/core/game_types.h"
#include "game/data/db.h"
#include "game/enemies/enemy.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;

// The game's own data root, loaded from assets/ as the game loads it.
class DataSetTest : public AppFixture {
protected:
    // The game's types too: location records name their level graphs.
    DataSetTest() { RegisterGameTypes(); }
    // Runs after each test of this fixture, so the assets one test loaded are reset before the
    // next begins.
    ~DataSetTest() override { engine::Assets::Reset(); }
};

TEST_F(DataSetTest, TheDataRootLoadsWithEveryTableTheCodeReliesOn) {
    DB* db = DB::Instance();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->gameObject()->name(), "[DB]");
    EXPECT_EQ(db->Group, 1);
    EXPECT_GE(db->A_B_Groups.size(), 1u);

    // Group 1 overrides nothing: every getter falls back to group 0, with nothing logged.
    DB::ABGroup& g0 = db->A_B_Groups[0];
    EXPECT_EQ(db->abilities(), g0.abilities.get());
    EXPECT_EQ(db->quests(), g0.quests.get());
    // damageIndex picks which of group 0's damage tables damage() returns, so the three states 0
    // to 2 must give three table pointers in list order.
    for (int state = 0; state < 3; ++state) {
        db->damageIndex = state;
        ASSERT_NE(db->damage(), nullptr) << "punch state " << state;
        EXPECT_EQ(db->damage(), g0.damages[state].get());
    }
    // The loop leaves the index at 2 on the object that DB::Instance() hands out, so it is put
    // back before the remaining checks.
    db->damageIndex = 0;
    // This has to follow the getter calls above, since it looks for log lines that those calls
    // would have written.
    EXPECT_FALSE(engine::Log::Contains("DB:"));

    // Every enemy kind has a record and at least one skin band with default skins.
    for (const auto& entry : engine::EnumValues<EnemiesData::ItemID>()) {
        // None is a value of the enum but has no record in the enemies table, so looking it up
        // would throw.
        if (entry.value == EnemiesData::ItemID::None) continue;
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_NO_THROW(db->enemies()->GetItem(entry.value));
        // An assertion here, not an expectation: the next line makes the same lookup unguarded,
        // and a throw there would end the whole test without checking the remaining tables.
        ASSERT_NO_THROW(db->enemySkins()->GetItem(entry.value));
        const auto& settings = db->enemySkins()->GetItem(entry.value).Settings;
        ASSERT_FALSE(settings.empty());
        // defaultSkins is optional, so its presence is tested before its content.
        EXPECT_TRUE(settings[0].defaultSkins && !settings[0].defaultSkins->empty());
        // Asks with the lower bound of the first band, which counts as inside the band, and with
        // neither the hard nor the golden flag set. That leaves the location's override list or
        // the defaults to supply the skin.
        EXPECT_NE(db->enemySkins()->GetSkin(entry.value, settings[0].hpRange.x, false, false,
                                            LocationData::ItemID::LOCATION_1),
                  nullptr);
    }

    // The four laboratory items, in id order.
    const auto& lab = db->laboratory()->Items();
    ASSERT_EQ(lab.size(), 4u);
    for (size_t i = 0; i < lab.size(); ++i) EXPECT_EQ(static_cast<int>(lab[i].itemId), static_cast<int>(i));

    // The level table holds an ability and a boss level, and every level's location resolves.
    EXPECT_GE(db->abilities()->GetFirstAbilityUnlockLevel(), 1);
    EXPECT_GE(db->superpowers()->GetFirstSuperpowerUnlockLevel(), 1);
    // Taken by reference because the checks below compare addresses inside the table; a copy would
    // have its levels elsewhere and the back pointers would not match.
    TableProgression& levels = *db->progression();
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        EXPECT_EQ(levels.levels[i].levelIndex, static_cast<int>(i));
        for (const WaveScript& wave : levels.levels[i].waves) {
            // Each wave points back to its level and each command to its wave. The pointers are
            // addresses of vector elements, so they must be set once the vectors have their final
            // size: a later reallocation would leave them pointing at the old elements.
            EXPECT_EQ(wave.level, &levels.levels[i]);
            for (const auto& command : wave.commands) EXPECT_EQ(command->Owner(), &wave);
        }
    }

    // Every purchase key has a record with a purchase object of that key.
    for (const auto& entry : engine::EnumValues<PurchaseKey>()) {
        SCOPED_TRACE(std::string(entry.name));
        // Stops the test on a null purchase object, since the next line reads its key.
        ASSERT_NE(db->purchases()->GetPurchaseObject(entry.value), nullptr);
        EXPECT_EQ(db->purchases()->GetPurchaseObject(entry.value)->key, entry.value);
    }
    EXPECT_NE(db->purchases()->GetActiveOffer(), nullptr);
    // GetWeekendOffers puts a null in the list for an offer that is not a bundle, so this proves
    // that the shipped weekend offers are bundles.
    for (auto* offer : db->purchases()->GetWeekendOffers()) EXPECT_NE(offer, nullptr);

    // Every superpower but NONE has a record (the random draw looks each one up).
    for (const auto& entry : engine::EnumValues<SuperpowerData::ItemID>()) {
        if (entry.value != SuperpowerData::ItemID::NONE) {
            EXPECT_NO_THROW(db->superpowers()->GetItem(entry.value));
        }
    }
    // The deltas are taken between the unlock steps, and the call throws when the table has no
    // steps at all.
    EXPECT_NO_THROW(db->superpowers()->GetSuperpowersDeltas());

    // Every talent and booster has a record, and every game-plus talent entry a talent record.
    for (const auto& entry : engine::EnumValues<TalentData::ItemID>())
        EXPECT_NO_THROW(db->talents()->GetItem(entry.value));
    for (const auto& entry : engine::EnumValues<BoosterData::ItemID>()) {
        if (entry.value != BoosterData::ItemID::NONE) {
            EXPECT_NO_THROW(db->boosters()->GetItem(entry.value));
        }
    }
    // Every booster is reset to level 0 around a level and bought at 1 to 3: four levels each, level
    // 0 worth nothing, on its value and on the booster screen's cards alike.
    for (const auto& entry : engine::EnumValues<BoosterData::ItemID>()) {
        if (entry.value == BoosterData::ItemID::NONE) continue;
        SCOPED_TRACE(std::string(entry.name));
        const BoosterData& booster = db->boosters()->GetItem(entry.value);
        // Both lists are visited through pointers, so the same length and level 0 rules are
        // checked on each without copying it.
        for (const std::vector<float>* levels : {&booster.progression, &booster.fakeProgression}) {
            ASSERT_EQ(levels->size(), 4u);
            EXPECT_EQ(levels->at(0), 0);
            EXPECT_GT(levels->at(1), 0) << "a bought booster gives something";
        }
    }
    // These exact figures are relied on further down as well: BrokenDataTest finds the list 0, 10,
    // 20, 30 of DAMAGE_ENEMIES by its text in boosters.json, so a change of balance has to be made
    // in both places.
    EXPECT_EQ(db->boosters()->GetItem(BoosterData::ItemID::DAMAGE_ENEMIES).progression,
              (std::vector<float>{0, 10, 20, 30}));
    EXPECT_EQ(db->boosters()->GetItem(BoosterData::ItemID::REWARD).progression,
              (std::vector<float>{0, 50, 100, 150}));
    for (const auto& talent : db->gamePlus()->talents) EXPECT_NO_THROW(db->talents()->GetItem(talent.id));
    for (const auto& entry : engine::EnumValues<QuestData::ItemID>())
        EXPECT_NO_THROW(db->quests()->GetItem(entry.value));

    // Every damage table rolls every attack.
    for (auto& table : g0.damages) {
        for (const auto& entry : engine::EnumValues<DamageData::ItemID>()) {
            if (entry.value != DamageData::ItemID::PUNCH_NONE) {
                EXPECT_NO_THROW(table->GetItem(entry.value));
            }
        }
    }
}

// A boss, or an enemy its spawn marks for gold, drops cashFromBoss golden coins outside the
// street's cap: at most three of them a wave keep the wave's coins to a few hundred.
TEST_F(DataSetTest, NoWaveOfTheShippedLevelsDropsBossCoinsFromMoreThanThreeEnemies) {
    DB* db = DB::Instance();
    int bossWaves = 0;
    for (const LevelScript& level : db->progression()->levels)
        for (const WaveScript& wave : level.waves) {
            // Counted per wave and not per command, so the limit covers several spawn commands of
            // one wave together.
            int bossMoney = 0;
            for (const auto& command : wave.commands) {
                // A wave's commands are of mixed types behind one base pointer; the cast picks out
                // the spawns and gives null for the others, which are skipped.
                auto* spawn = dynamic_cast<const Orvik::RuntimeFlow::NodeSpawnGroupEnemy*>(command.get());
                if (!spawn) continue;
                for (const auto& entry : spawn->enemies) {
                    // A record may have no template, or a template without an Enemy component.
                    // Both leave enemy null, and then the entry can count only through bossID.
                    engine::GameObject* made = db->enemies()->GetItem(entry.key).Template.get();
                    auto* enemy = made ? made->GetComponent<Orvik::RuntimeFlow::Enemy>() : nullptr;
                    // An entry adds one even if both conditions hold. bossID names a kind and not
                    // a single enemy, so with bossID set to a kind listed three times in the
                    // group, all three entries count.
                    if (entry.key == spawn->bossID || (enemy && enemy->IsBoss())) ++bossMoney;
                }
            }
            EXPECT_LE(bossMoney, 3) << "level " << level.levelIndex + 1 << ", wave " << wave.waveIndex;
            if (bossMoney > 0) ++bossWaves;
        }
    // Without this the limit above would also hold for a table in which no spawn was recognised or
    // no boss was left.
    EXPECT_GT(bossWaves, 0) << "the bosses still drop theirs";
}

TEST_F(DataSetTest, EveryAbilityIdHasARowAndEveryAddSoundOfTheTableIsDeclared) {
    // The sound groups have to be loaded before the loop asks SoundGroupExists about them.
    engine::AudioManager::LoadFile(engine::Assets::Root() / "audio/audio.json");
    TableAbilities& abilities = *DB::Instance()->abilities();
    for (const auto& entry : engine::EnumValues<AbilityData::ItemID>()) {
        if (entry.value == AbilityData::ItemID::NONE) continue;
        SCOPED_TRACE(std::string(entry.name));
        ASSERT_NO_THROW(abilities.GetItem(entry.value));
        const AbilityData& row = abilities.GetItem(entry.value);
        // Reads as an implication: a row without an add sound passes, and a row with one must name
        // a declared sound group.
        EXPECT_TRUE(!row.hasAddSound() || engine::AudioManager::SoundGroupExists(row.soundName))
            << row.soundName;
    }
}

}  // namespace

namespace {

using namespace Orvik::Data;

// A data root of its own, in a temporary asset folder.
class BrokenDataTest : public AppFixture {
protected:
    // The order matters. The shipped root is remembered before SetRoot replaces it, because it is
    // the source of the copy. mkdtemp writes the final folder name into the pattern's own buffer,
    // so temp is set from the pattern only after the call. The assets folder below it does not
    // exist yet; the recursive copy creates it.
    BrokenDataTest() {
        RegisterGameTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        root = temp / "assets";
        previousRoot = engine::Assets::Root();
        engine::Assets::SetRoot(root);
        // Every table but the level table is the game's own.
        std::filesystem::copy(previousRoot, root, std::filesystem::copy_options::recursive);
    }
    // The shipped root is put back before the folder is deleted, so the asset root does not name a
    // missing folder. The error_code overload keeps a failed delete from throwing out of the
    // destructor.
    ~BrokenDataTest() override {
        engine::Assets::SetRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }
    // Takes the elements of the levels array without the brackets, so an argument may hold several
    // levels separated by commas. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before a test calls DB::Instance().
    void WriteLevels(const std::string& levels) {
        std::ofstream(root / "tables/levels.json", std::ios::trunc)
            << R"({"type": "TableProgression", "levels": [)" << levels << "]}";
    }
    // temp is the folder to delete at the end, root the asset folder inside it, and previousRoot
    // the shipped assets to return to.
    std::filesystem::path temp, root, previousRoot;
};

// The first level is sound and the second leaves out its location, which then reads as -1. The
// message gives the level counted from 1 and its array index from 0, hence level 2 beside
// levels[1].
TEST_F(BrokenDataTest, ALevelThatCannotStartStopsTheDataRootAtLoadAndEveryLaterTry) {
    WriteLevels(R"({"levelIndex": 0, "location": 0}, {"levelIndex": 1, "type": "Bonus"})");
    // The second attempt runs without a reset in between: the failed load must not leave behind an
    // instance that the next call would return as if it were complete.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            DB::Instance();
            FAIL() << "broken data must not start";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("level 2 (levels[1]) has location -1"), std::string::npos)
                << e.what();
        }
    }
    Step();
    EXPECT_EQ(engine::SceneManager::KeptScene().rootCount(), 0u) << "no half-made root is left";
}

// Enemies, directions and offsets are parallel lists with one place per enemy. Two enemies with
// one direction would leave the second without an edge. The wave before it has no commands and has
// to pass.
TEST_F(BrokenDataTest, ASpawnCommandWithListsOfUnequalLengthIsRefusedNamingLevelAndWave) {
    WriteLevels(R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 0}, {"waveIndex": 1, "commands": [
        {"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 0}, {"key": 0}], "directions": [0], "offsets": [3, 3]}]}]})");
    try {
        DB::Instance();
        FAIL() << "broken data must not start";
    } catch (const engine::Exception& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "level 1 (levels[0]) wave 1: has a spawn command with 2 enemies, 1 directions and 2 offsets"),
            std::string::npos)
            << e.what();
    }
}

// The three lists each hold one element, so the length check passes and the missing record is what
// stops the load. The key is given by name here and as a number in the other tests.
TEST_F(BrokenDataTest, ASpawnCommandNamingAKindWithoutRecordIsRefusedNamingLevelAndWave) {
    WriteLevels(R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 0, "commands": [
        {"type": "NodeSpawnGroupEnemy", "enemies": [{"key": "None"}], "directions": [0], "offsets": [3]}]}]})");
    try {
        DB::Instance();
        FAIL() << "broken data must not start";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "level 1 (levels[0]) wave 0: spawns None, which has no record in the enemies table"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(BrokenDataTest, ABoosterWithoutLevelsZeroToThreeOrWithAValueAtZeroStopsTheDataRoot) {
    std::ifstream in(root / "tables/boosters.json");
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The cases cover a list too short, a value other than 0 at level 0, a list too long and an
    // empty list. Each search text must match the shipped file to the character, spaces included.
    const Case cases[] = {
        {R"("progression": [0, 10, 20, 30])", R"("progression": [10, 20, 30])",
         "boosters.json: items[0] (DAMAGE_ENEMIES): progression holds 3 levels, not levels 0 to 3"},
        {R"("fakeProgression": [0, 50, 100, 150])", R"("fakeProgression": [50, 50, 100, 150])",
         "boosters.json: items[2] (REWARD): fakeProgression gives 50 at level 0, not 0"},
        {R"("progression": [0, 100, 200, 300])", R"("progression": [0, 100, 200, 300, 400])",
         "boosters.json: items[3] (SHIELD): progression holds 5 levels, not levels 0 to 3"},
        {R"("fakeProgression": [0, 1, 1, 1])", R"("fakeProgression": [])",
         "boosters.json: items[4] (ABILITY): fakeProgression holds 0 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts again from the shipped text, so a single fault is in the file at a
        // time.
        std::string text = shipped;
        // If the shipped figures change, the test stops here with a clear failure; replace would
        // otherwise throw std::out_of_range for the position npos.
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(root / "tables/boosters.json", std::ios::trunc) << text;
        // Resets the assets so that the load below reads the file just written.
        engine::Assets::Reset();
        try {
            DB::Instance();
            FAIL() << "broken data must not start";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A level table written by hand is held to the import's bounds, and to locations to play in:
// each fault stops the data root, named.
TEST_F(BrokenDataTest, ALevelTablePastTheImportsBoundsOrWithoutLocationsIsRefused) {
    // Builds 101 enemy entries, one above the limit of 100, with a comma before each but the
    // first.
    std::string group;
    for (int i = 0; i < 101; ++i) group += std::string(i ? "," : "") + R"({"key": 0})";
    // The command has no directions or offsets, yet the expected message is about the 101 enemies,
    // so the size limit has to be checked before the lengths are compared.
    const std::string spawn = R"({"type": "NodeSpawnGroupEnemy", "enemies": [)" + group + "]}";
    struct Case {
        std::string levels;
        std::string locations;  // empty: the game's own
        std::string message;
    };
    // Wraps one command in a level with a single wave 0 at location 0, so that the command is the
    // only fault in the table.
    auto command = [](const std::string& json) {
        return R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 0, "commands": [)" + json + "]}]}";
    };
    // 1e30 still fits a float, whose largest value is about 3.4e38, so it is the range check that
    // refuses it. The wave number in a message is the record's waveIndex, not its place in the
    // list: the case with waveIndex 2 has a single wave.
    const Case cases[] = {
        {command(R"({"type": "NodeWaitSeconds", "waitSeconds": 1e30})"), "",
         "level 1 (levels[0]) wave 0: waitSeconds 1E+30 is not a wait of at most 3600 s"},
        {command(
             R"({"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 0}], "directions": [0], "offsets": [-1e30]})"),
         "",
         "level 1 (levels[0]) wave 0: has a spawn command with offsets[0] -1E+30, outside -1000 "
         "to 1000"},
        {command(
             R"({"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 0}], "directions": [7], "offsets": [3]})"),
         "",
         "level 1 (levels[0]) wave 0: has a spawn command with directions[0] 7, which names no "
         "screen edge"},
        {R"({"levelIndex": 0, "location": 0, "type": 9})", "",
         "level 1 (levels[0]) has type 9, which names no level type"},
        {R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 0, "enemiesOnLevel": -3}]})", "",
         "level 1 (levels[0]) wave 0: enemiesOnLevel -3 is outside 0 to 1000"},
        {R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 2, "enemiesOnLevel": 100000}]})", "",
         "level 1 (levels[0]) wave 2: enemiesOnLevel 100000 is outside 0 to 1000"},
        {R"({"levelIndex": 0, "location": 0, "waves": [{"waveIndex": 0, "commands": [)" + spawn + "]}]}", "",
         "level 1 (levels[0]) wave 0: a spawn command of 101 enemies, more than 100"},
        {R"({"levelIndex": 0, "location": 0})", R"({"type": "TableLocations", "items": []})",
         "level 1 (levels[0]) has location 0, outside the 0 locations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteLevels(c.levels);
        // An empty string leaves locations.json as it is, and nothing restores the file between
        // cases. The case that writes an empty location table therefore has to stay last, or the
        // levels after it would fail for their location.
        if (!c.locations.empty())
            std::ofstream(root / "tables/locations.json", std::ios::trunc) << c.locations;
        engine::Assets::Reset();
        try {
            DB::Instance();
            // ADD_FAILURE records the failure and goes on with the next case, where FAIL would
            // leave the test.
            ADD_FAILURE() << "broken data must not start";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must also lead to the table at fault, so that whoever edits the levels
            // by hand knows which file to open.
            EXPECT_NE(std::string(e.what()).find("tables/levels"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BrokenDataTest, ADelayBetweenWavesThatIsNoNumberOfSecondsIsRefused) {
    std::ifstream in(root / "tables/shared_game_data.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader is closed before the same file is opened again for truncation.
    in.close();
    const std::string from = "\"delayBetweenWaves\": 2";
    // The replacement depends on the shipped delay being written exactly like this; another value
    // or spacing stops the test here.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"delayBetweenWaves\": 1e30");
    std::ofstream(root / "tables/shared_game_data.json", std::ios::trunc) << text;
    try {
        DB::Instance();
        FAIL() << "broken data must not start";
    } catch (const engine::Exception& e) {
        EXPECT_NE(
            std::string(e.what()).find("shared_game_data.json: delayBetweenWaves 1E+30 is outside 0 to 3600"),
            std::string::npos)
            << e.what();
    }
}

// A laboratory item that is hidden adds nothing to the highest base level, so hiding them all
// leaves 0. The loop searches from the start each time and ends because a replaced entry no longer
// matches; 13 is the length of the text it replaces.
TEST_F(BrokenDataTest, ALaboratoryWithoutABaseLevelAboveZeroIsRefused) {
    std::ifstream in(root / "tables/laboratory.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Every item hidden: nothing counts towards the base level bar's maximum.
    for (size_t at = text.find("\"hide\": false"); at != std::string::npos; at = text.find("\"hide\": false"))
        text.replace(at, 13, "\"hide\": true");
    std::ofstream(root / "tables/laboratory.json", std::ios::trunc) << text;
    try {
        DB::Instance();
        FAIL() << "broken data must not start";
    } catch (const engine::Exception& e) {
        EXPECT_NE(
            std::string(e.what()).find("laboratory.json: the items that are not hidden give no base level"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace
