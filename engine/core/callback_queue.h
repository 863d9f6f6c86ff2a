#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Callbacks from outside the frame: the platform stand-ins' answers and HTTP results. Every source
// queues here, and phase 4 delivers them on the main thread in the order queued, whatever their
// source, each in the failure guard under its source's name, never in the frame that queued it.
// What is still queued when the Application goes is dropped without running.
class CallbackQueue {
public:
    // Delivered in phase 4 of the next frame. Main thread.
    static void Queue(std::string source, std::function<void()> callback);
    // Queued once `seconds` of unscaled time have passed from now (a stand-in's answer that takes
    // that long); at the earliest in the next frame. Main thread.
    static void QueueAfter(double seconds, std::string source, std::function<void()> callback);
    // Callbacks queued and not yet delivered.
    static size_t pendingCount();
};

namespace detail {

// The queue itself, owned by the engine core. Push may be called from any thread.
class CallbackQueueState {
public:
    struct Entry {
        std::string source;
        std::function<void()> callback;
        int64_t notBeforeFrame = 0;
        double dueUnscaledTime = -std::numeric_limits<double>::infinity();
    };

    // An entry with a due time takes its place in the queue when that time comes.
    void Push(Entry entry);
    // Takes, in the order queued, what may be delivered in this frame at this unscaled time.
    std::vector<Entry> TakeDue(int64_t frame, double unscaledTime);
    size_t size() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> queued_;
    std::vector<Entry> timed_;  // not yet due
};

}  // namespace detail
}  // namespace engine
