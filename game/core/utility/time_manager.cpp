/*
 * Keeps a map of time-scale requests, one per owner, and reduces it to a single factor when
 * TimeScale is asked. SetTimeScale and RemoveOwner change just the map; of the methods here, only
 * Reset writes the engine's own scale, so a new request takes effect once a caller reads TimeScale
 * and applies it. The clock and text helpers use none of this state.
 */
#include "game/core/utility/time_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"

const engine::DateTime TimeManager::epochStart{};  // 1970-01-01 00:00:00 UTC

// An object's id and a text key are different alternatives of the variant, so the two kinds of
// owner never compare equal.
TimeManager::Owner::Owner(const engine::Object* object) : id_(object ? object->GetInstanceID() : 0) {
    assert(object && "a time-scale owner object must not be null");
}

void TimeManager::SetTimeScale(const Owner& owner, float timeScale) {
    _times[owner] = timeScale;
}

float TimeManager::GetTimeScale(const Owner& owner) const {
    auto it = _times.find(owner);
    return it == _times.end() ? 1.0f : it->second;
}

void TimeManager::RemoveOwner(const Owner& owner) {
    _times.erase(owner);
}

engine::Tween TimeManager::TweenTimeScale(const Owner& owner, float end, float duration) {
    // By Ref: a tween given another target may outlive the registry.
    engine::Ref<TimeManager> self = this;
    return engine::Tweens::To([self, owner] { return self ? self->GetTimeScale(owner) : 1.0f; },
                              [self, owner](float v) {
                                  // SetTimeScale inserts a missing owner, so RemoveOwner or Reset
                                  // during the tween is undone by its next step; end the tween
                                  // first.
                                  if (self) self->SetTimeScale(owner, v);
                              },
                              end, duration, this);
}

void TimeManager::Reset() {
    _times.clear();
    // Without this entry the map would be empty and TimeScale would give 0 instead of 1.
    _times["standard"] = 1.0f;
    engine::Time::SetTimeScale(1.0f);
}

float TimeManager::TimeScale() const {
    if (_times.empty()) return 0.0f;
    auto [low, high] = std::minmax_element(_times.begin(), _times.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
    // Requests 1, 0.3 and 2 give 0.3; 1 and 2 give 2; 1.5 and 2 give 1.5.
    return low->second != 1.0f ? low->second : high->second;
}

int64_t TimeManager::CurrentDeviceTimestamp() const {
    return engine::Clock::Current().UnixSeconds();
}

int64_t TimeManager::getTimeSecondsNow() {
    return engine::Clock::Current().UnixSeconds() - epochStart.ToUnixSeconds();
}

std::string TimeManager::TimeToString(int64_t seconds) {
    if (seconds < 60) return engine::Format("{0}S", seconds);
    if (seconds < 3600) return engine::Format("{0}M {1}S", seconds / 60, seconds % 60);
    // Leftover seconds are dropped: 3725 gives 3725 / 3600 = 1 and 62 % 60 = 2, so "1H 2M".
    return engine::Format("{0}H {1}M", seconds / 3600, seconds / 60 % 60);
}

void TimeManager::Setup() {
    engine::DontDestroyOnLoad(gameObject());
}

// Supplies the one instantiation that the header's extern template declaration promises; without
// it users of the singleton may not link.
template class Singleton<TimeManager>;
