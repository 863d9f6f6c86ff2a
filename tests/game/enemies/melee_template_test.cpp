/*
 * Feeds broken enemy behaviours to the template check and expects each to be refused with a
 * message that names the fault. The messages are matched as substrings, so text around the
 * expected part may vary.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/enemies/template_fixture.h"

namespace {

class MeleeTemplateTest : public TemplateFixture {};

TEST_F(MeleeTemplateTest, AKindWithoutItsTelegraphOrHitsOrWithAnUnknownBehaviourIsRefusedNamingIt) {
    struct Case {
        const char* name;
        const char* behaviour;
        const char* error;
    };
    // The gangster without hits closes its own object and adds a ThugAim after it, so that its
    // telegraph reference resolves and only the attacks are missing.
    const Case cases[] = {
        {"thug without telegraph", R"({"type": "ThugAI"})",
         "the template \"Broken\" of Fighter gives its ThugAI no telegraph (_aim)"},
        {"gangster without telegraph", R"({"type": "GangsterAI", "attacks": [{"normalizeDamage": 0.5}]})",
         "the template \"Broken\" of Fighter gives its GangsterAI no telegraph (aim)"},
        {"gangster without hits", R"({"type": "GangsterAI", "aim": "#:ThugAim"}, {"type": "ThugAim"})",
         "the template \"Broken\" of Fighter gives its GangsterAI no attacks"},
        {"unknown behaviour", R"({"type": "BrawlerAI"})", "BrawlerAI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = RefusalOf(c.behaviour);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
}

}  // namespace
