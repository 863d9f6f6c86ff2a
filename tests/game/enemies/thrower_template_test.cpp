#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "game/data/table_enemies.h"
#include "tests/game/core/game_fixture.h"

namespace {

class ThrowerTemplateTest : public GameFixture {};

TEST_F(ThrowerTemplateTest, AThrowerWithoutItsProjectileOrMuzzleOrABottleThatNeverLandsIsRefusedNamingIt) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    const Case cases[] = {
        {"grenade thrower without grenade", R"({"type": "GrenadeThugAI", "_shootFxRoot": "#:Transform"})",
         "the template \"Broken\" of Fighter gives its GrenadeThugAI no grenade (_grenadeTemplate)"},
        {"grenade without its component",
         R"({"type": "GrenadeThugAI", "_shootFxRoot": "#:Transform", "_grenadeTemplate": "@templates/fx/dash"})",
         "gives its GrenadeThugAI a grenade without a GrenadeThugGrenade"},
        {"grenade thrower without muzzle",
         R"({"type": "GrenadeThugAI", "_grenadeTemplate": "@templates/projectiles/grenade"})",
         "gives its thrower no muzzle (_shootFxRoot)"},
        {"rocket thrower without rocket", R"({"type": "RocketThugAI", "_shootFxRoot": "#:Transform"})",
         "gives its RocketThugAI no rocket (_rocketTemplate)"},
        {"rocket without its component",
         R"({"type": "RocketThugAI", "_shootFxRoot": "#:Transform", "_rocketTemplate": "@templates/projectiles/grenade"})",
         "gives its RocketThugAI a rocket without a RocketThugRocket"},
        {"rocket thrower without muzzle",
         R"({"type": "RocketThugAI", "_rocketTemplate": "@templates/projectiles/rocket"})",
         "gives its thrower no muzzle (_shootFxRoot)"},
        {"punk without bottle",
         R"({"type": "MolotovPunkAI", "_speedFlyProjectileByDistance": [[0, 4], [1, 7]]})",
         "gives its MolotovPunkAI no bottle (_templateProjectile)"},
        {"punk with an empty speed curve",
         R"({"type": "MolotovPunkAI", "_templateProjectile": "@templates/projectiles/molotov"})",
         "gives its MolotovPunkAI a bottle speed curve that is empty or not above 0"},
        {"punk with a speed of 0",
         R"({"type": "MolotovPunkAI", "_templateProjectile": "@templates/projectiles/molotov",
             "_speedFlyProjectileByDistance": [[0, 0], [1, 7]]})",
         "gives its MolotovPunkAI a bottle speed curve that is empty or not above 0"},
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
