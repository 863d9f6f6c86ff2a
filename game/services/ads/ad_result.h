#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Ads {

// Why an ad request failed, passed to its failure callback.
enum class AdResult : int {
    USER_CANCELLED = 0,  // the rewarded video closed without its reward
    NO_INTERNET = 1,
    NO_VIDEO = 2,        // nothing to show (also: another ad is on screen, or an unknown placement)
    INTER_COOLDOWN = 3,  // an interstitial is not due yet: cooldown or level gate
    UNIDENTIFIED = 4,    // no-ads owned (interstitials), or the SDK failed to show the ad
};
ENGINE_ENUM_NAMES(AdResult, USER_CANCELLED, NO_INTERNET, NO_VIDEO, INTER_COOLDOWN, UNIDENTIFIED)

}  // namespace Orvik::Ads
