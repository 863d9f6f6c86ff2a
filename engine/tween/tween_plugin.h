#pragma once

#include <any>

namespace engine::detail {

struct TweenCore;

// What a tween animates. The tween runs the clock, loops and eases; the plugin turns an eased
// progress into a value and writes it. Plugins are called only while the tween's target is alive.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the start value when the tween starts (from and relative resolved here). Returns the
    // distance to travel, which a speed-based tween divides by its speed to get its duration.
    virtual float Startup(const TweenCore& tween) = 0;
    // Writes the value at `progress` (0 start, 1 end, beyond for overshooting eases), plus
    // `cycles` whole changes (incremental loops).
    virtual void Apply(const TweenCore& tween, float progress, int cycles) = 0;
    // Replaces the value the tween was made with; false when the type does not fit.
    virtual bool ChangeEnd(const std::any& /*value*/, const TweenCore& /*tween*/) { return false; }

    // Set only by the float value plugin: a running tween then writes its value through
    // ValuePlugin<float>::Write, without the virtual call.
    bool plainFloat = false;
};

}  // namespace engine::detail
