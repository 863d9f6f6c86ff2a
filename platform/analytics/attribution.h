#pragma once

#include <map>
#include <string>

namespace platform {

// The attribution SDK stand-in: in-app events, each with a map of values, delivered at once (to
// AnalyticsRecord). Its developer key reaches it through the publisher SDK's settings. One per
// application: reach it with Instance().
class Attribution {
public:
    static Attribution& Instance();

    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

}  // namespace platform
