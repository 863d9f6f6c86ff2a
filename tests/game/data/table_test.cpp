/*
 * Covers the data tables from single records up to the root that picks between them. The table
 * tests look records up by key through an index built on the first lookup. The root tests give it
 * groups of tables and check which group answers when the chosen one has a gap or its number is
 * out of range. The last part runs the check of the levels against the locations, which either
 * rejects a level by name or links waves and commands to their owners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "game/data/db.h"
#include "game/flow/node_wait_seconds.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;

AbilityData Ability(AbilityData::ItemID id, const std::string& title, const std::string& sound = "") {
    AbilityData data;
    data.itemId = id;
    data.Title = title;
    data.soundName = sound;
    return data;
}

class TableTest : public AppFixture {};

TEST_F(TableTest, ALaterDuplicateKeyWinsTheLookupWhileItemsKeepsBoth) {
    TableAbilities table;
    // SHIELD appears twice, with another record between, so the lookup must return the last one in
    // the list and not merely the first match.
    table.Items() = {Ability(AbilityData::ItemID::SHIELD, "first"),
                     Ability(AbilityData::ItemID::VAMPIRE, "other"),
                     Ability(AbilityData::ItemID::SHIELD, "second")};
    EXPECT_EQ(table.GetItem(AbilityData::ItemID::SHIELD).Title, "second");
    EXPECT_EQ(table.Items().size(), 3u);
    EXPECT_EQ(&table.GetItem(AbilityData::ItemID::VAMPIRE), &table.Items()[1])
        << "records are shared, not copied";
}

TEST_F(TableTest, AMissingKeyFailsNamingTheTableAndTheKeyAndTheIndexIsNotRebuilt) {
    TableAbilities table;
    table.Items() = {Ability(AbilityData::ItemID::SHIELD, "shield")};
    // The second attempt must fail just like the first, so a failed lookup may not leave an entry
    // behind for the missing key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            table.GetItem(AbilityData::ItemID::DOT_FIRE);
            FAIL() << "no record, no value";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("TableAbilities"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("DOT_FIRE"), std::string::npos) << e.what();
        }
    }
    // Records added after the first lookup are seen by Items only, and growing the list leaves
    // the index's records intact.
    for (int i = 0; i < 64; ++i) table.Items().push_back(Ability(AbilityData::ItemID::DOT_FIRE, "late"));
    EXPECT_THROW(table.GetItem(AbilityData::ItemID::DOT_FIRE), engine::Exception);
    EXPECT_EQ(table.GetItem(AbilityData::ItemID::SHIELD).Title, "shield");
}

TEST_F(TableTest, BaseDataFallsBackForEmptyTextsAndIcons) {
    TalentData filled;
    filled.title = "Power";
    filled.description = "More damage";
    filled.icon = "Talents/power";
    filled.icon_Inactive = "Talents/power_off";
    EXPECT_EQ(filled.Title(), "Power");
    EXPECT_EQ(filled.Description(), "More damage");
    EXPECT_EQ(filled.Icon(), "Talents/power");
    EXPECT_EQ(filled.Icon_Inactive(), "Talents/power_off");

    // A record left as constructed has empty texts, and the getters must then give visible
    // placeholders instead of blanks.
    TalentData empty;
    EXPECT_EQ(empty.Title(), "[Title not filled]");
    EXPECT_EQ(empty.Description(), "[Description not filled]");
    EXPECT_EQ(empty.Icon(), "UI/icon_not_found");
    EXPECT_EQ(empty.Icon_Inactive(), "UI/icon_not_found");
}

// A root with three groups made in code: group 0 complete, the others partial.
class DBTest : public AppFixture {
protected:
    DBTest() {
        db = MakeObject("db")->AddComponent<DB>();
        // Group 1 is left wholly empty, group 2 has talents and one damage table, and no group has
        // quests. The tests below rely on these gaps.
        db->A_B_Groups.resize(3);
        db->A_B_Groups[0].abilities = &abilities0;
        db->A_B_Groups[0].talents = &talents0;
        db->A_B_Groups[0].damages = {&damageNone0, &damageWeapon0};
        db->A_B_Groups[2].talents = &talents2;
        db->A_B_Groups[2].damages = {&damageNone2};
    }

    DB* db = nullptr;
    TableAbilities abilities0;
    TableTalents talents0, talents2;
    TableDamage damageNone0, damageWeapon0, damageNone2;
};

TEST_F(DBTest, EachTableFallsBackToGroupZeroWhereTheCurrentGroupLeavesItEmpty) {
    db->Group = 2;
    EXPECT_EQ(db->abilities(), &abilities0);
    EXPECT_EQ(db->talents(), &talents2);
    EXPECT_EQ(db->quests(), nullptr) << "empty in both groups";
    // Nothing is set in group 1, so this read must come from group 0.
    db->Group = 1;
    EXPECT_EQ(db->talents(), &talents0);
    // Filling a gap from group 0 is normal and stays out of the log; only a number outside its
    // array is reported.
    EXPECT_FALSE(engine::Log::Contains("DB:"));
}

TEST_F(DBTest, EachDamageEntryFallsBackToGroupZerosEntryOfTheSameIndex) {
    db->Group = 2;
    db->damageIndex = 0;
    EXPECT_EQ(db->damage(), &damageNone2);
    // Index 1 is past the single entry of group 2 but inside the two of group 0, so it counts as a
    // gap and not as an error.
    db->damageIndex = 1;
    EXPECT_EQ(db->damage(), &damageWeapon0) << "group 2 has no weapon table";
    // An entry that exists but is null must fall back in the same way as one that is missing.
    db->A_B_Groups[2].damages = {nullptr, nullptr};
    db->damageIndex = 0;
    EXPECT_EQ(db->damage(), &damageNone0) << "an empty entry";
    EXPECT_FALSE(engine::Log::Contains("DB:"));
}

TEST_F(DBTest, AGroupOrDamageIndexOutsideItsArrayIsLoggedOnceAndReadsAsZero) {
    struct Case {
        int group;
        int damageIndex;
        TableTalents* talents;
        TableDamage* damage;
        const char* logged;
    };
    // The two numbers are corrected separately. Group -1 reads as group 0 while index 1 still
    // picks the weapon table, and index 5 in group 2 becomes entry 0 of group 2. The limit of 2 in
    // that message is the length of group 0's list, as group 2 has only one entry.
    const Case cases[] = {
        {7, 0, &talents0, &damageNone0, "DB: A/B group 7 is outside the 3 groups; using group 0"},
        {-1, 1, &talents0, &damageWeapon0, "DB: A/B group -1 is outside the 3 groups; using group 0"},
        {2, 5, &talents2, &damageNone2, "DB: damage index 5 is outside the 2 damage tables; using entry 0"},
        {0, -2, &talents0, &damageNone0, "DB: damage index -2 is outside the 2 damage tables; using entry 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Messages from the case before must go, or the count below would not belong to this one.
        engine::Log::Clear();
        db->Group = c.group;
        db->damageIndex = c.damageIndex;
        EXPECT_EQ(db->talents(), c.talents);
        // Read twice on purpose: the second read returns the same table but must add no second
        // message.
        EXPECT_EQ(db->damage(), c.damage);
        EXPECT_EQ(db->damage(), c.damage);
        EXPECT_EQ(engine::Log::Count(c.logged), 1) << "once, not on every read";
    }
}

TEST_F(DBTest, AnEmptyRootHasNoGroupToRead) {
    db->A_B_Groups.clear();
    // With no group 0 to fall back on, a table read gives null, while GetGroup has nothing to
    // return and throws.
    EXPECT_EQ(db->abilities(), nullptr);
    EXPECT_EQ(db->damage(), nullptr);
    EXPECT_THROW(db->GetGroup(), engine::Exception);
}

// The level table checked against the locations when the data root is set up.
struct Levels {
    // Two locations and three ordinary levels, all valid. A level's own location is a position in
    // the locations list, here 0 or 1, while a bonus container names a location by its id. The
    // second wave of the middle level holds one command for the ownership test.
    Levels() {
        locations.Items().resize(2);
        locations.Items()[0].itemId = LocationData::ItemID::LOCATION_1;
        locations.Items()[1].itemId = LocationData::ItemID::BONUS_LOCATION_0;
        levels.levels.resize(3);
        for (int i = 0; i < 3; ++i) {
            levels.levels[i].levelIndex = i;
            levels.levels[i].location = 0;
        }
        levels.levels[1].waves.resize(2);
        levels.levels[1].waves[1].commands.push_back(std::make_unique<Orvik::RuntimeFlow::NodeWaitSeconds>());
    }
    // Runs the check and returns its error text, or an empty text when the levels pass. Other
    // kinds of exception are not caught and fail the test.
    std::string Rejection() {
        try {
            levels.Prepare(locations);
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "";
    }

    TableLocations locations;
    TableProgression levels;
};

class LevelCheckTest : public AppFixture, public Levels {};

TEST_F(LevelCheckTest, ValidLevelsPassAndTheirWavesAndCommandsKnowTheirOwners) {
    // Must run before the lines below, since it is Prepare that sets the links they read.
    EXPECT_EQ(Rejection(), "");
    WaveScript& wave = levels.levels[1].waves[1];
    EXPECT_EQ(wave.level, &levels.levels[1]);
    EXPECT_EQ(wave.commands[0]->Owner(), &wave);
    EXPECT_EQ(wave.commands[0]->Command(), WaveCommand::WaitSeconds);
}

TEST_F(LevelCheckTest, ALevelThatWouldCrashWhenItStartsIsRejectedNamingIt) {
    struct Case {
        const char* what;
        std::function<void(LevelScript&)> spoil;
        const char* message;
    };
    // All cases spoil the last level, whose index 2 is reported as level 3 because the message
    // counts from 1. With two locations the valid positions are 0 and 1, so 2 is the first one
    // past the end.
    const Case cases[] = {
        {"location past the list", [](LevelScript& l) { l.location = 2; },
         "level 3 (levels[2]) has location 2"},
        {"no location", [](LevelScript& l) { l.location = -1; }, "level 3 (levels[2]) has location -1"},
        {"bonus without container, past the list",
         [](LevelScript& l) {
             l.type = LevelType::Bonus;
             l.location = 5;
         },
         "level 3 (levels[2]) has location 5"},
        {"bonus location without record",
         [](LevelScript& l) {
             l.type = LevelType::Bonus;
             l.bonusContainer = std::make_unique<ContainerBonus>();
             // Neither of the two location records has this id, so the lookup by id must fail
             // although the level's own position, 0, is valid.
             l.bonusContainer->location = LocationData::ItemID::LOCATION_3;
         },
         "level 3 (levels[2]) plays in bonus location LOCATION_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, so that damage done by one can't cause the error expected of
        // the next.
        Levels fresh;
        c.spoil(fresh.levels.levels[2]);
        std::string message = fresh.Rejection();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // A bonus level without a container plays at its list position.
    levels.levels[2].type = LevelType::Bonus;
    EXPECT_EQ(Rejection(), "");
    // With one it takes its location from the container, whatever its own says.
    levels.levels[2].location = -1;
    levels.levels[2].bonusContainer = std::make_unique<ContainerBonus>();
    levels.levels[2].bonusContainer->location = LocationData::ItemID::BONUS_LOCATION_0;
    EXPECT_EQ(Rejection(), "");
}

}  // namespace
