/*
 * Holds callbacks until a later frame delivers them. Queue and QueueAfter stamp each entry with
 * its earliest frame and Push files it as timed or untimed; the frame loop then collects the due
 * ones through TakeDue and runs them.
 */
#include "engine/core/callback_queue.h"

#include "engine/core/core.h"

namespace engine {

void CallbackQueue::Queue(std::string source, std::function<void()> callback) {
    auto& core = detail::Core::Get();
    core.callbacks.Push({std::move(source), std::move(callback), core.time.frame + 1});
}

// Both limits must be met: queued in frame 10 at 2.0 with 0.5 seconds, it waits for frame 11 and
// 2.5.
void CallbackQueue::QueueAfter(double seconds, std::string source, std::function<void()> callback) {
    auto& core = detail::Core::Get();
    core.callbacks.Push(
        {std::move(source), std::move(callback), core.time.frame + 1, core.time.unscaledTime + seconds});
}

size_t CallbackQueue::pendingCount() {
    return detail::Core::Get().callbacks.size();
}

namespace detail {

// A due time of minus infinity marks an untimed entry.
void CallbackQueueState::Push(Entry entry) {
    std::lock_guard lock(mutex_);
    (entry.dueUnscaledTime > -std::numeric_limits<double>::infinity() ? timed_ : queued_)
        .push_back(std::move(entry));
}

// Returns the entries instead of calling them, so the lock is released before any callback runs.
std::vector<CallbackQueueState::Entry> CallbackQueueState::TakeDue(int64_t frame, double unscaledTime) {
    std::lock_guard lock(mutex_);
    const auto take = [frame](std::vector<Entry>& from, std::vector<Entry>& to, auto due) {
        std::vector<Entry> kept;
        for (Entry& e : from) (e.notBeforeFrame <= frame && due(e) ? to : kept).push_back(std::move(e));
        from = std::move(kept);
    };
    // The clock's tolerance, as for timed waits.
    take(timed_, queued_, [&](const Entry& e) { return e.dueUnscaledTime <= unscaledTime + 1e-6; });
    std::vector<Entry> due;
    // Timed entries that just came due were appended to this list, so they leave in the same call,
    // behind the untimed ones.
    take(queued_, due, [](const Entry&) { return true; });
    return due;
}

size_t CallbackQueueState::size() const {
    std::lock_guard lock(mutex_);
    return queued_.size() + timed_.size();
}

void CallbackQueueState::Clear() {
    std::lock_guard lock(mutex_);
    queued_.clear();
    timed_.clear();
}

}  // namespace detail
}  // namespace engine
