#pragma once

#include <string>

#include "engine/core/enum_names.h"

namespace Orvik::Analytics {

// The design-analytics service's progression statuses.
enum class GAProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
ENGINE_ENUM_NAMES(GAProgressionStatus, Undefined, Start, Complete, Fail)

// One progression event: a level started, completed or failed, where, and with what score.
struct ProgressionInfo {
    GAProgressionStatus status = GAProgressionStatus::Undefined;
    std::string location;  // "LOCATION_1_Downtown"
    std::string level;     // "level_1"
    int score = 0;
};

}  // namespace Orvik::Analytics
