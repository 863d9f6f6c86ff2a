/*
 * Puts off its own readiness, then forwards events to AnalyticsRecord. Init sets starting_ and
 * queues Deliver, which swaps it for initialized_ and runs the stored callback. LogAppEvent drops
 * events until that swap, so callers that must not lose any should wait for the callback.
 */
#include "platform/analytics/app_events.h"

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "engine/core/log.h"
#include "platform/analytics/analytics_record.h"

namespace platform {

AppEvents::AppEvents() = default;

AppEvents& AppEvents::Instance() {
    return engine::Application::Service<AppEvents>();
}

void AppEvents::Init(std::function<void()> onInitialized) {
    if (starting_ || initialized_) return;
    starting_ = true;
    onInitialized_ = std::move(onInitialized);
    engine::CallbackQueue::QueueAfter(settings.readyDelay, "AppEvents", [this] { Deliver(); });
    engine::Log::Info("AppEvents: initializing");
}

void AppEvents::ActivateApp() {
    activated_ = true;
}

void AppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>* parameters) {
    if (!initialized_) {
        engine::Log::Warning("AppEvents: not initialized, " + name + " is dropped");
        return;
    }
    AnalyticsDelivery delivery{"AppEvents", "event", name,
                               parameters ? *parameters : std::map<std::string, std::string>{}};
    // std::to_string writes six decimals, so 2.5 becomes "2.500000". The sum replaces a parameter
    // the caller passed under the same key.
    if (valueToSum) delivery.parameters["_valueToSum"] = std::to_string(*valueToSum);
    AnalyticsRecord::Instance().Record(std::move(delivery));
}

void AppEvents::Deliver() {
    if (!starting_) return;
    starting_ = false;
    initialized_ = true;
    engine::Log::Info("AppEvents: initialized");
    // Runs after initialized_ is set, so events logged from the callback are delivered. An empty
    // callback is skipped.
    if (auto callback = std::move(onInitialized_)) callback();  // in the queue's guard
}

}  // namespace platform
