#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes when it goes. Move-only; owned by the subscriber.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state_ = std::move(o.state_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto s = state_.lock(); s && id_) s->Remove(id_);
        state_.reset();
        id_ = 0;
    }
    bool active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

// A typed event. Handlers run in subscription order, each in the failure guard; a handler removed
// while the event runs is not called after its removal. Copying an event copies no handlers.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    // The handler stays until the returned subscription goes.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Subscription(state_, AddListener(std::move(handler)));
    }
    // Stays until RemoveListener(id) or Clear.
    uint64_t AddListener(Handler handler) {
        uint64_t id = ++state_->nextId;
        state_->slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void RemoveListener(uint64_t id) { state_->Remove(id); }
    void Clear() { state_->slots.clear(); }
    size_t Count() const { return state_->slots.size(); }

    void Invoke(Args... args) const {
        auto keep = state_;  // an event owned by a handler's object may die during the call
        auto snapshot = keep->slots;
        for (auto& slot : snapshot) {
            if (!keep->Contains(slot.id)) continue;
            Guard("Event", [&] { (*slot.handler)(args...); });
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct SlotEntry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State : detail::EventStateBase {
        std::vector<SlotEntry> slots;
        uint64_t nextId = 0;
        void Remove(uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if (it->id == id) {
                    slots.erase(it);
                    return;
                }
        }
        bool Contains(uint64_t id) const {
            for (auto& s : slots)
                if (s.id == id) return true;
            return false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
