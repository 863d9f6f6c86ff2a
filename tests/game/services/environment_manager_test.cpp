/*
 * Checks how a build learns its environment: a text resource holds one name, and the manager turns
 * that name into a profile listed in its own JSON. Each test rewrites those resources under the
 * fixture's root and then asks the manager, so the cases depend on the text being read anew at
 * each call. The name NONE, a missing resource, a misspelt name and a name without a profile each
 * end differently. The last test follows the NONE case on into the analytics adapter.
 */
#include "game/services/environment_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/exception.h"
#include "game/services/analytics/amplitude_analytics_adapter.h"
#include "game/services/environment_profile.h"
#include "platform/analytics/product_analytics.h"
#include "tests/game/core/game_fixture.h"

namespace {

using Orvik::EnvironmentManager;
using Environment = EnvironmentManager::EnvironmentName;

class EnvironmentManagerTest : public GameFixture {
protected:
    void SetCurrent(const std::string& text) { Write("resources/CurrentEnvironmentProfile.txt", text); }
    void DropCurrent() { std::filesystem::remove(root / "resources/CurrentEnvironmentProfile.txt"); }
    // The packaged manager with the general production profile alone.
    void KeepOnlyProductionProfile() {
        // CHINESE_DEBUG stays a valid name but loses its entry here, which is what separates a
        // failed lookup from a failed parse.
        Write(
            "resources/Services/[EnvironmentManager].json",
            R"({"type": "GameObject", "name": "EnvironmentManager", "components": [{"type": "EnvironmentManager",
                  "profiles": {"GENERAL_PRODUCTION": "@environments/general_production"}}]})");
    }
    static EnvironmentManager& Manager() { return *EnvironmentManager::Instance(); }
};

TEST_F(EnvironmentManagerTest, TheBuildNamesItsEnvironmentOnALineOfItsOwn) {
    EXPECT_EQ(Manager().currentProfile(), Environment::GENERAL_DEBUG) << "the packaged text";
    ASSERT_NE(Manager().GetCurrentProfile(), nullptr);
    EXPECT_EQ(Manager().GetCurrentProfile()->environment, Environment::GENERAL_DEBUG);
    EXPECT_EQ(Manager().profiles.size(), 4u);

    // The line ending must be dropped before the name is matched; with a carriage return left on,
    // it would match no environment and throw.
    SetCurrent("CHINESE_PRODUCTION\r\n");
    EXPECT_EQ(Manager().currentProfile(), Environment::CHINESE_PRODUCTION) << "read again on every call";
    EXPECT_EQ(Manager().GetCurrentProfile()->bundleIdentifier, "com.example.sidestrike.cn");

    // NONE is a name of its own: it gives a null profile and no exception, while a missing
    // resource falls back to production.
    SetCurrent("NONE");
    EXPECT_EQ(Manager().GetCurrentProfile(), nullptr);

    DropCurrent();
    EXPECT_EQ(Manager().currentProfile(), Environment::GENERAL_PRODUCTION) << "no resource: production";
    EXPECT_EQ(Manager().GetCurrentProfile()->environment, Environment::GENERAL_PRODUCTION);
}

TEST_F(EnvironmentManagerTest, ANameOfNoEnvironmentOrAMissingProfileFailsNamingFileAndName) {
    KeepOnlyProductionProfile();
    // The newline is gone from the name quoted in the expected message, so trimming comes before
    // the match.
    SetCurrent("general_debug\n");
    try {
        Manager().currentProfile();
        FAIL() << "a name in the wrong case is no environment";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "resources/CurrentEnvironmentProfile.txt: \"general_debug\" names no environment");
    }

    // This name parses, so the failure comes from the profile lookup and the message names the
    // manager's JSON, not the text resource.
    SetCurrent("CHINESE_DEBUG\n");
    try {
        Manager().GetCurrentProfile();
        FAIL() << "the manager has no such profile";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "resources/Services/[EnvironmentManager].json: no profile for CHINESE_DEBUG");
    }
}

TEST_F(EnvironmentManagerTest, ProductAnalyticsStayOffWithoutAProfile) {
    // Set before the adapter is built, because amplitude is checked straight after construction.
    SetCurrent("NONE\n");
    Orvik::Analytics::AmplitudeAnalyticsAdapter adapter;
    EXPECT_EQ(adapter.amplitude, nullptr);
    EXPECT_FALSE(platform::ProductAnalytics::Instance().IsStarted());
    adapter.LogEventWithoutParameters("Talent_upgrade");  // goes nowhere, and does not fail
}

}  // namespace
