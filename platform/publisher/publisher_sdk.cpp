/*
 * Simulates a publisher SDK's start and its answers to level reports through delayed callbacks.
 * Initialize queues Deliver, which raises the load event and then, depending on the outcome, the
 * ready event. Level reports go through Answer and do not need a start. Clear cancels both kinds
 * of pending work by changing the state they check when they run.
 */
#include "platform/publisher/publisher_sdk.h"

#include <utility>

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

PublisherSdk::PublisherSdk() = default;

PublisherSdk& PublisherSdk::Instance() {
    return engine::Application::Service<PublisherSdk>();
}

void PublisherSdk::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    pending_ = true;
    const uint64_t start = ++starts_;
    // A report of a start that Clear forgot finds a newer start, or none, and does nothing.
    engine::CallbackQueue::QueueAfter(settings.reportDelay, "PublisherSdk", [this, start] {
        // After start 1, a Clear and start 2, the first report sees 2 and stops. After a Clear
        // alone the numbers still match, and pending_ stops it in Deliver.
        if (start == starts_) Deliver();
    });
    engine::Log::Info("PublisherSdk: initializing");
    // The ad mediation SDK is the publisher's to start; the game never starts it.
    AdSdk::Instance().Start();
}

bool PublisherSdk::HasRemoteKey(const std::string& key) const {
    return loaded_ && settings.remoteValues.count(key) > 0;
}

int PublisherSdk::GetRemoteInt(const std::string& key, int defaultValue) const {
    // The check also keeps at() below from throwing on a missing key.
    if (!HasRemoteKey(key)) return defaultValue;
    return settings.remoteValues.at(key);
}

void PublisherSdk::LevelCompleted(int64_t levelIndex, std::function<void()> callback) {
    engine::Log::Info(engine::Format("PublisherSdk: level completed {0}", levelIndex));
    Answer(std::move(callback));
}

void PublisherSdk::LevelFailed(std::function<void()> callback) {
    engine::Log::Info("PublisherSdk: level failed");
    Answer(std::move(callback));
}

void PublisherSdk::Answer(std::function<void()> callback) {
    if (!settings.answersLevels || !callback) return;
    const uint64_t clears = clears_;
    engine::CallbackQueue::QueueAfter(settings.levelAnswerDelay, "PublisherSdk",
                                      [this, clears, callback = std::move(callback)] {
                                          if (clears == clears_) callback();
                                      });
}

void PublisherSdk::Clear() {
    ++clears_;
    initialized_ = loaded_ = ready_ = pending_ = false;
}

void PublisherSdk::Deliver() {
    // The outcome is read now, not at Initialize, so a change made during the delay counts.
    if (!pending_ || settings.outcome == PublisherSdkSettings::Outcome::Silent) return;
    pending_ = false;
    const bool loads = settings.outcome == PublisherSdkSettings::Outcome::Ready;
    // Set before the event so that its handlers can already read remote values. With
    // LoadFailedThenReady it stays false, and reads give defaults even once ready.
    loaded_ = loads;
    ConfigurationLoaded.Invoke(loads, loads ? 0 : settings.errorCode);
    // A handler may have cleared the SDK (a wipe tears the persistent objects down).
    if (!initialized_) return;
    if (settings.outcome != PublisherSdkSettings::Outcome::LoadFailed) {
        ready_ = true;
        Ready.Invoke();
    }
}

}  // namespace platform
