#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// How the stand-in answers its start, set by tests before Init.
struct AppEventsSettings {
    // Unscaled seconds from Init to the SDK being initialised; 0 still waits for the next frame.
    double readyDelay = 1.0;
};

// The social app-events SDK stand-in. It starts on Init and reports itself initialised a set
// delay later, in the callbacks phase of a later frame; from then on the events it is given are
// delivered (to AnalyticsRecord). One per application, never torn down: reach it with Instance().
class AppEvents {
public:
    AppEvents();

    static AppEvents& Instance();

    AppEventsSettings settings;

    // Starts the SDK once; `onInitialized` runs when it is ready. A call while starting or started
    // keeps the first callback.
    void Init(std::function<void()> onInitialized);
    bool IsInitialized() const { return initialized_; }
    void ActivateApp();
    bool activated() const { return activated_; }
    // Before the SDK is initialised the event is dropped, with a warning.
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const std::map<std::string, std::string>* parameters = nullptr);

private:
    void Deliver();

    bool starting_ = false;
    bool initialized_ = false;
    bool activated_ = false;
    std::function<void()> onInitialized_;
};

}  // namespace platform
