/*
 * Builds enemy templates whose thrower behaviour lacks one thing it needs and checks that loading
 * them is refused with an error naming that thing. The case's behaviour JSON goes to RefusalOf,
 * which writes a template and an enemies table around it, loads both and returns the error text.
 * That text is then searched for the expected sentence, so the wording of the loader's messages is
 * pinned here.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/enemies/template_fixture.h"

namespace {

class ThrowerTemplateTest : public TemplateFixture {};

TEST_F(ThrowerTemplateTest, AThrowerWithoutItsProjectileOrMuzzleOrABottleThatNeverLandsIsRefusedNamingIt) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    // Each behaviour is wrong in a single way, so no other check can explain its error. A template
    // that exists is not enough: the grenade prefab is refused as a rocket because the component
    // is looked for. The last two cases share one message, and a single speed of 0 is refused
    // although the next key gives 7.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = RefusalOf(c.behaviour);
        // A part of the text is enough, since only the first case spells out the template and
        // kind. A wrongly accepted template returns "loaded", which fails here and is printed.
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
}

}  // namespace
