#pragma once

#include <any>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

namespace engine::detail {

struct TweenCore;

// What an update of a float tween reads to write its value, kept in the tween's own first cache
// line: the two ends and the setter. A setter as small as a pointer and trivially copyable (a
// lambda holding one pointer) lies in `bytes` itself; any other is called through a pointer to it.
struct FloatLane {
    float start = 0, end = 0;
    void (*call)(const void* bytes, float value) = nullptr;
    alignas(void*) unsigned char bytes[sizeof(void*)] = {};

    template <class Setter>
    static constexpr bool kInline = sizeof(Setter) <= sizeof(void*) && alignof(Setter) <= alignof(void*) &&
                                    std::is_trivially_copyable_v<Setter>&& std::is_trivially_destructible_v<
                                        Setter>&& std::is_invocable_v<const Setter&, float>;

    template <class Setter>
    void Hold(const Setter& setter) {
        static_assert(kInline<Setter>);
        ::new (static_cast<void*>(bytes)) Setter(setter);
        call = [](const void* b, float v) { (*std::launder(static_cast<const Setter*>(b)))(v); };
    }
    void Refer(const std::function<void(float)>* setter) {
        std::memcpy(bytes, &setter, sizeof setter);
        call = [](const void* b, float v) {
            const std::function<void(float)>* f;
            std::memcpy(&f, b, sizeof f);
            (*f)(v);
        };
    }
    void Set(float value) const { call(bytes, value); }
};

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

    // Only the float value plugin takes one: from then on its ends live in the tween's `lane`,
    // and a running tween writes its value through the lane, without reading the plugin.
    virtual void Bind(FloatLane& /*lane*/) {}
};

}  // namespace engine::detail
