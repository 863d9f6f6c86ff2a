#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "game/data/table_enemies.h"
#include "tests/game/core/game_fixture.h"

namespace {

class MeleeTemplateTest : public GameFixture {};

TEST_F(MeleeTemplateTest, AKindWithoutItsTelegraphOrHitsOrWithAnUnknownBehaviourIsRefusedNamingIt) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    const Case cases[] = {
        {"thug without telegraph", R"({"type": "ThugAI"})",
         "the template \"Broken\" of Fighter gives its ThugAI no telegraph (_aim)"},
        {"gangster without telegraph", R"({"type": "GangsterAI", "attacks": [{"normalizeDamage": 0.5}]})",
         "the template \"Broken\" of Fighter gives its GangsterAI no telegraph (aim)"},
        {"gangster without hits", R"({"type": "GangsterAI", "aim": "#:ThugAim"}, {"type": "ThugAim"})",
         "the template \"Broken\" of Fighter gives its GangsterAI no attacks"},
        {"unknown behaviour", R"({"type": "BrawlerAI"})", "BrawlerAI"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(i++);
        Write("templates/test/broken" + n + ".json",
              std::string(R"({"type": "GameObject", "name": "Broken", "components": [
                  {"type": "Enemy", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator"},
                  {"type": "Animator"}, {"type": "Ragdoll"}, )") +
                  c.behaviour + "]}");
        Write("tables/test_enemies" + n + ".json",
              R"({"type": "TableEnemies", "items": [{"id": "Fighter", "Template": "@templates/test/broken)" +
                  n + "\"}]}");
        try {
            engine::Assets::Load<Orvik::Data::TableEnemies>("tables/test_enemies" + n);
            ADD_FAILURE() << "loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
}

}  // namespace
