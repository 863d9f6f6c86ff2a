#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "game/services/environment_manager.h"

namespace Orvik {

// What differs between the builds of one environment: the build's identity and the ids of the
// outside SDKs. Only ids live here: secret keys stay with the build machines and never ship in
// the game. At run time only the product-analytics key is read.
class EnvironmentProfile : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("environment", environment);
        f("companyName", companyName);
        f("appName", appName);
        f("version", version);
        f("bundleIdentifier", bundleIdentifier);
        f("appleDevelopmentTeamID", appleDevelopmentTeamID);
        f("iosAppId", iosAppId);
        f("iOSgameAnalyticsGameKey", iOSgameAnalyticsGameKey);
        f("androidGameAnalyticsGameKey", androidGameAnalyticsGameKey);
        f("amplitudeApiKey", amplitudeApiKey);
        f("appsFlyerDevKey", appsFlyerDevKey);
        f("iOSIronSourceAppKey", iOSIronSourceAppKey);
        f("androidIronSourceAppKey", androidIronSourceAppKey);
        f("iOSFacebookAppId", iOSFacebookAppId);
        f("androidFacebookAppId", androidFacebookAppId);
        f("iOSGoogleAdMobIosAppId", iOSGoogleAdMobIosAppId);
        f("androidGoogleAdMobIosAppId", androidGoogleAdMobIosAppId);
        f("iOSGaleBlastGameId", iOSGaleBlastGameId);
        f("androidGaleBlastGameId", androidGaleBlastGameId);
        f("additionalDefines", additionalDefines);
    }

    // Configures a build from the profile; there is nothing to do in the running game.
    void Apply() {}

    EnvironmentManager::EnvironmentName environment = EnvironmentManager::EnvironmentName::NONE;
    std::string companyName;
    std::string appName;
    std::string version;
    std::string bundleIdentifier;
    std::string appleDevelopmentTeamID;
    std::string iosAppId;
    std::string iOSgameAnalyticsGameKey;
    std::string androidGameAnalyticsGameKey;
    std::string amplitudeApiKey;
    std::string appsFlyerDevKey;
    std::string iOSIronSourceAppKey;
    std::string androidIronSourceAppKey;
    std::string iOSFacebookAppId;
    std::string androidFacebookAppId;
    std::string iOSGoogleAdMobIosAppId;
    std::string androidGoogleAdMobIosAppId;
    std::string iOSGaleBlastGameId;
    std::string androidGaleBlastGameId;
    // Extra build symbols of this environment.
    std::vector<std::string> additionalDefines;
};

}  // namespace Orvik
