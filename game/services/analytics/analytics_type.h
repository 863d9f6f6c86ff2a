#pragma once

#include <map>
#include <string>

#include "engine/core/enum_names.h"

namespace Orvik::Analytics {

// The kinds of analytics adapter. Written as flags, but the registry and every route compare
// kinds for equality: All reaches no adapter.
enum class AnalyticsType : int {
    None = 0,
    GameAnalytics = 1,
    Facebook = 2,
    Amplitude = 4,
    Firebase = 8,
    All = 15
};
ENGINE_ENUM_NAMES(AnalyticsType, None, GameAnalytics, Facebook, Amplitude, Firebase, All)

// An event's parameters: every value is text (integers in decimal, enumeration values by name,
// flags "True" or "False").
using AnalyticsParameters = std::map<std::string, std::string>;

}  // namespace Orvik::Analytics
