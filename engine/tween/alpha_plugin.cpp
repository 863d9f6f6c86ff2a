/*
 * Moves the alpha of a colour between two ends fixed in Startup, reading and writing the colour
 * through callbacks. ChangeEnd can replace the given value before or after startup.
 */
#include "engine/tween/alpha_plugin.h"

#include "engine/tween/value_plugin.h"

namespace engine::detail {

AlphaPlugin::AlphaPlugin(std::function<Color()> getter, std::function<void(Color)> setter, float alpha)
    : getter_(std::move(getter)), setter_(std::move(setter)), value_(alpha) {}

float AlphaPlugin::Startup(const TweenCore& t) {
    const float current = getter_().a;
    if (t.isFrom) {
        // The given value is the starting side here: a current alpha of 0.8 and a relative -0.3
        // run from 0.5 to 0.8.
        start_ = t.isRelative ? current + value_ : value_;
        end_ = current;
    } else {
        start_ = current;
        end_ = t.isRelative ? current + value_ : value_;
    }
    return TweenValue<float>::Distance(start_, end_);
}

void AlphaPlugin::Apply(const TweenCore&, float progress, int cycles) {
    Color c = getter_();
    c.a = TweenValue<float>::At(start_, end_, progress, cycles);
    setter_(c);
}

bool AlphaPlugin::ChangeEnd(const std::any& value, const TweenCore& t) {
    float v;
    if (!TweenValue<float>::From(value, v)) return false;
    value_ = v;
    // Before startup value_ is enough, as Startup derives both ends from it; later the end it
    // controls is recomputed here.
    if (!t.state.startedUp) return true;
    if (t.isFrom)
        start_ = t.isRelative ? end_ + v : v;
    else
        end_ = t.isRelative ? start_ + v : v;
    return true;
}

}  // namespace engine::detail
