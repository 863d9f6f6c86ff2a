#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/event.h"

namespace platform {

// How the stand-in answers its start, set by tests and the developer settings before Initialize.
struct PublisherSdkSettings {
    enum class Outcome : int {
        Ready = 0,                // configuration loaded, then ready
        LoadFailed = 1,           // configuration failed to load; never ready
        LoadFailedThenReady = 2,  // failed to load, then ready all the same
        Silent = 3,               // never answers
    };

    Outcome outcome = Outcome::Ready;
    // Unscaled seconds from Initialize to the reports. Both reports of one start arrive in the
    // same frame, the load first. 0 still waits for the next frame, as a real SDK would.
    double reportDelay = 0.5;
    // Passed with a failed load.
    int errorCode = 1;
    // The remote configuration the SDK serves once its configuration has loaded.
    std::map<std::string, int> remoteValues;
    // The attribution service's developer key, copied in by the game before the start.
    std::string attributionKey;
    // Unscaled seconds before a level notification is answered (0: the next frame).
    double levelAnswerDelay = 0.5;
    // Off: level notifications are logged and never answered.
    bool answersLevels = true;
};

// The publisher SDK stand-in: it starts, loads a remote configuration and tells the game through
// two events, delivered on the main thread in the callbacks phase of a later frame. One per
// application, persistent across scene loads: reach it with Instance().
class PublisherSdk {
public:
    PublisherSdk();

    static PublisherSdk& Instance();

    PublisherSdkSettings settings;

    // (success, error code): the remote configuration loaded or failed to load.
    engine::Event<bool, int> ConfigurationLoaded;
    // The SDK is ready: remote values and the ad SDK it starts may be used.
    engine::Event<> Ready;

    // Starts the SDK once, and with it the ad mediation SDK; a second call while started does
    // nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    bool IsReady() const { return ready_; }

    // Remote values, once the configuration has loaded (before that, or after a failed load, no
    // key is present and every read gives its default).
    bool HasRemoteKey(const std::string& key) const;
    int GetRemoteInt(const std::string& key, int defaultValue) const;

    // Tell the publisher how a level ended; the callback is its answer, delivered in a later frame
    // (or never: see the settings).
    void LevelCompleted(int64_t levelIndex, std::function<void()> callback);
    void LevelFailed(std::function<void()> callback);

    // Forgets the start, the ready state and every pending report and level answer, so that the next
    // Initialize starts from nothing (the developer tools' teardown of the persistent objects).
    void Clear();

private:
    void Deliver();
    void Answer(std::function<void()> callback);

    bool initialized_ = false;
    bool loaded_ = false;
    bool ready_ = false;
    bool pending_ = false;
    uint64_t starts_ = 0;  // which start a queued report belongs to
    uint64_t clears_ = 0;  // answers queued before a Clear are dropped
};

}  // namespace platform
