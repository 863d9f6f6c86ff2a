/*
 * Checks that a superpower table with unusable steps is refused while it loads, and that the error
 * tells where to look. Each bad case is written out as a JSON asset, loaded, and its error
 * searched for both the asset path and the faulty entry. A valid table is loaded at the end, so a
 * loader that refused everything would fail too.
 */
#include "game/data/table_superpowers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "tests/game/core/game_fixture.h"

namespace {

using Orvik::Data::TableSuperpowers;

class TableSuperpowersTest : public GameFixture {};

TEST_F(TableSuperpowersTest, StepsThatDoNotAdvanceOrAnEmptyCycleRefuseToLoadNamingTheEntry) {
    struct Case {
        const char* progressions;
        const char* cycle;
        const char* message;
    };
    // Each level must exceed the one before, and the first must exceed 0: 3 after 3, 2 after 4 and
    // a leading 0 all fail.
    const Case cases[] = {
        {R"([{"level": 3}, {"level": 3}])", "5",
         "superpowerProgressions[1].level: the levels must strictly increase"},
        {R"([{"level": 4}, {"level": 2}])", "5", "superpowerProgressions[1].level"},
        {R"([{"level": 0}])", "5", "superpowerProgressions[0].level"},
        {R"([{"level": 2}])", "0",
         "levelsCountCycle: levels per superpower after the list must be at least 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A path for each case lets the check below tell that the error names this very asset.
        const std::string path = "tables/bad_superpowers_" + std::to_string(n++);
        Write(path + ".json", std::string(R"({"type": "TableSuperpowers", "superpowerProgressions": )") +
                                  c.progressions + R"(, "levelsCountCycle": )" + c.cycle + "}");
        try {
            engine::Assets::Load<TableSuperpowers>(path);
            ADD_FAILURE() << "loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // The lowest values that pass: a first level of 1, a rise of 1 and a cycle of 1.
    Write(
        "tables/good_superpowers.json",
        R"({"type": "TableSuperpowers", "superpowerProgressions": [{"level": 1}, {"level": 2}], "levelsCountCycle": 1})");
    EXPECT_NO_THROW(engine::Assets::Load<TableSuperpowers>("tables/good_superpowers"));
}

}  // namespace
