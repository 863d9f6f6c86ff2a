#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/core/utility/singleton.h"

// The registry of time-scale requests, one per owner, and the game's clock helpers. Kept across
// scene loads, so a request outlives the scene of the object that made it until it is removed or
// Reset runs.
class TimeManager : public Singleton<TimeManager> {
public:
    // Who a request belongs to: an object, by identity (it need not be alive), or a text key such
    // as "standard" or "PauseMenu", by content.
    class Owner {
    public:
        Owner(const engine::Object* object);
        Owner(std::string key) : id_(std::move(key)) {}
        Owner(const char* key) : id_(std::string(key)) {}
        auto operator<=>(const Owner&) const = default;

    private:
        std::variant<int, std::string> id_;
    };

    // Replaces the owner's request, or adds one.
    void SetTimeScale(const Owner& owner, float timeScale);
    // The owner's request; 1 when it has none (a tween of a new request starts from 1).
    float GetTimeScale(const Owner& owner) const;
    void RemoveOwner(const Owner& owner);
    // A tween of the owner's request from its current value (1 when it has none) to `end`, read
    // with GetTimeScale and written with SetTimeScale, in scaled time unless the caller says
    // otherwise. It belongs to the registry; a caller whose tween must end with it gives the tween
    // its own target.
    engine::Tween TweenTimeScale(const Owner& owner, float end, float duration);
    // Leaves only "standard" at 1 and sets the engine's time scale to 1 at once.
    void Reset();

    // The smallest request, or the largest when the smallest is exactly 1: a slow-down beats every
    // speed-up. No request at all gives 0.
    float TimeScale() const;

    // Whole seconds since 1970-01-01 00:00:00 UTC, from the calendar clock.
    int64_t CurrentDeviceTimestamp() const;
    // The same count, measured from epochStart.
    static int64_t getTimeSecondsNow();
    static const engine::DateTime epochStart;

    // "45S", "5M 7S", "26H 5M": hours are not folded into days; a negative count reads "-5S".
    static std::string TimeToString(int64_t seconds);

    void Setup() override;

private:
    std::map<Owner, float> _times;
};

// Compiled once, in time_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<TimeManager>;
