#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "game/services/analytics/analytics_type.h"

namespace Orvik::Analytics {

// One outside analytics service behind a common face. An event goes to the service at once
// when the adapter is initialised; otherwise it waits in the adapter's queue, which Update
// drains one event per frame (the aggregator calls it while analytics may be sent).
class AnalyticsAdapter {
public:
    virtual ~AnalyticsAdapter() = default;

    // Whether the service takes events now. Base rule: the aggregator's canSendAnalytics.
    virtual bool Initialized() const;
    virtual void Update();
    virtual void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters);
    virtual void LogEventWithoutParameters(const std::string& name);

    // "AnalyticsAdapterInfo {type} : {message}".
    void DebugLog(const std::string& message) const;

    size_t QueuedEvents() const { return eventQueue.size(); }

protected:
    // What the sending rule decides for an item.
    enum class Handling { Send, Queue, Drop };
    // Dropped while the remote configuration reports fetched and the adapter is not initialised,
    // queued while it is not initialised, sent otherwise.
    Handling Decide() const;
    // The sending rule for an event; `send` hands it to the service.
    template <class Send>
    void SendOrQueue(const std::string& name, std::optional<AnalyticsParameters> parameters, Send&& send) {
        switch (Decide()) {
            case Handling::Drop:
                return;
            case Handling::Queue:
                DebugLog((parameters ? "Added to queue event with parameters: " : "Added to queue event: ") +
                         name);
                eventQueue.emplace_back(name, std::move(parameters));
                return;
            case Handling::Send:
                send();
                return;
        }
    }

    // (name, parameters or none), oldest first.
    std::deque<std::pair<std::string, std::optional<AnalyticsParameters>>> eventQueue;
};

}  // namespace Orvik::Analytics
