#pragma once

#include <string>

#include "engine/core/enum_names.h"

namespace platform {

// The design-analytics service's progression statuses.
enum class GAProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
ENGINE_ENUM_NAMES(GAProgressionStatus, Undefined, Start, Complete, Fail)

// The design-analytics SDK stand-in: design events by id, progression events and the custom
// dimension. It is initialised from the start, so what the game sends is delivered at once (to
// AnalyticsRecord). One per application: reach it with Instance().
class DesignAnalytics {
public:
    static DesignAnalytics& Instance();

    bool IsInitialized() const { return true; }
    void NewDesignEvent(const std::string& eventId);
    void NewProgressionEvent(GAProgressionStatus status, const std::string& location,
                             const std::string& level, int score);
    void SetCustomDimension01(const std::string& dimension);
    const std::string& customDimension01() const { return customDimension01_; }

private:
    std::string customDimension01_;
};

}  // namespace platform
