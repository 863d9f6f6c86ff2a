#pragma once

#include <string>

#include "platform/analytics/design_analytics.h"

namespace Orvik::Analytics {

// The design-analytics service's progression statuses.
using GAProgressionStatus = platform::GAProgressionStatus;

// One progression event: a level started, completed or failed, where, and with what score.
struct ProgressionInfo {
    GAProgressionStatus status = GAProgressionStatus::Undefined;
    std::string location;  // "LOCATION_1_Downtown"
    std::string level;     // "level_1"
    int score = 0;
};

}  // namespace Orvik::Analytics
