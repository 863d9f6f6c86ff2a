#pragma once

#include <any>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// The arithmetic a value type needs to be tweened. The generic version serves glm vectors.
template <class T>
struct TweenValue {
    // The value at progress p of start -> end, plus `cycles` whole changes; exact at p = 0 and 1.
    static T At(const T& start, const T& end, float p, int cycles) {
        T v = start * (1.0f - p) + end * p;
        if (cycles != 0) v += (end - start) * static_cast<float>(cycles);
        return v;
    }
    static T Add(const T& value, const T& by) { return value + by; }
    static float Distance(const T& a, const T& b) { return glm::length(b - a); }
    static T Snap(const T& v) { return glm::round(v); }
    // Keeps `current` on the axes outside `axes`.
    static T Constrain(const T& current, const T& v, AxisConstraint axes) {
        T out = current;
        constexpr AxisConstraint kAxes[] = {AxisConstraint::X, AxisConstraint::Y, AxisConstraint::Z,
                                            AxisConstraint::W};
        for (int i = 0; i < T::length(); ++i)
            if (HasAxis(axes, kAxes[i])) out[i] = v[i];
        return out;
    }
    static bool From(const std::any& a, T& out) {
        if (auto* p = std::any_cast<T>(&a)) return out = *p, true;
        return false;
    }
};

template <>
struct TweenValue<float> {
    static float At(float start, float end, float p, int cycles) {
        const float v = start * (1.0f - p) + end * p;
        return cycles == 0 ? v : v + (end - start) * static_cast<float>(cycles);
    }
    static float Add(float value, float by) { return value + by; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
    static float Snap(float v) { return std::round(v); }
    static float Constrain(float, float v, AxisConstraint) { return v; }
    static bool From(const std::any& a, float& out) {
        if (auto* f = std::any_cast<float>(&a)) return out = *f, true;
        if (auto* d = std::any_cast<double>(&a)) return out = static_cast<float>(*d), true;
        if (auto* i = std::any_cast<int>(&a)) return out = static_cast<float>(*i), true;
        return false;
    }
};

// Interpolated as a number, rounded to the nearest whole value.
template <>
struct TweenValue<int> {
    static int At(int start, int end, float p, int cycles) {
        const double v = start + (static_cast<double>(end) - start) * (static_cast<double>(p) + cycles);
        return static_cast<int>(std::lround(v));
    }
    static int Add(int value, int by) { return value + by; }
    static float Distance(int a, int b) { return std::fabs(static_cast<float>(b) - static_cast<float>(a)); }
    static int Snap(int v) { return v; }
    static int Constrain(int, int v, AxisConstraint) { return v; }
    static bool From(const std::any& a, int& out) {
        if (auto* i = std::any_cast<int>(&a)) return out = *i, true;
        return false;
    }
};

// Rotations take the shortest turn; relative rotations apply in the object's own frame; each
// incremental loop turns by the same rotation again.
template <>
struct TweenValue<Quaternion> {
    static Quaternion At(const Quaternion& start, const Quaternion& end, float p, int cycles) {
        Quaternion v = p <= 0.0f ? start : p == 1.0f ? end : glm::slerp(start, end, p);
        if (cycles != 0) {
            const Quaternion delta = glm::normalize(end * glm::inverse(start));
            const float angle = glm::angle(delta);
            if (angle > 1e-6f) v = glm::angleAxis(angle * static_cast<float>(cycles), glm::axis(delta)) * v;
        }
        return v;
    }
    static Quaternion Add(const Quaternion& value, const Quaternion& by) {
        return glm::normalize(value * by);
    }
    static float Distance(const Quaternion& a, const Quaternion& b) {
        const float d = std::fmin(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(d));
    }
    static Quaternion Snap(const Quaternion& v) { return v; }
    static Quaternion Constrain(const Quaternion&, const Quaternion& v, AxisConstraint) { return v; }
    static bool From(const std::any& a, Quaternion& out) {
        if (auto* q = std::any_cast<Quaternion>(&a)) return out = *q, true;
        return false;
    }
};

// Colours blend component-wise, alpha included (the W axis constraint is alpha).
template <>
struct TweenValue<Color> {
    static Color At(const Color& start, const Color& end, float p, int cycles) {
        Color v = start * (1.0f - p) + end * p;
        if (cycles != 0) v = v + (end - start) * static_cast<float>(cycles);
        return v;
    }
    static Color Add(const Color& value, const Color& by) { return value + by; }
    static float Distance(const Color& a, const Color& b) {
        return glm::length(b.ToVector4() - a.ToVector4());
    }
    static Color Snap(const Color& v) { return v; }
    static Color Constrain(const Color& current, const Color& v, AxisConstraint axes) {
        return Color(TweenValue<Vector4>::Constrain(current.ToVector4(), v.ToVector4(), axes));
    }
    static bool From(const std::any& a, Color& out) {
        if (auto* c = std::any_cast<Color>(&a)) return out = *c, true;
        return false;
    }
};

// A tween from a getter to a setter. The start value is read when the tween starts (when its
// delay has run out; a from-tween at its first update). A float tween's ends live in a FloatLane:
// its own until a tween binds it, then the tween's, whose updates write through it.
template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    using Traits = TweenValue<T>;
    static constexpr bool kFloat = std::is_same_v<T, float>;

    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : setter_(std::move(setter)), getter_(std::move(getter)), value_(std::move(end)) {
        if constexpr (kFloat) {
            own_.Refer(&setter_);
            lane_ = &own_;
        }
    }
    // A float setter small enough to ride in the lane: an update calls it without std::function.
    template <class Setter>
    requires(kFloat&& FloatLane::kInline<Setter>)
        ValuePlugin(std::function<T()> getter, const Setter& setter, T end)
        : ValuePlugin(std::move(getter), std::function<void(T)>(setter), end) {
        own_.Hold(setter);
    }
    ValuePlugin(const ValuePlugin&) = delete;
    ValuePlugin& operator=(const ValuePlugin&) = delete;

    void Bind(FloatLane& lane) override {
        if constexpr (kFloat) {
            lane = *lane_;
            lane_ = &lane;
        }
    }

    float Startup(const TweenCore& t) override {
        const T current = getter_();
        const T value = resolveEnd ? resolveEnd(current) : value_;
        if (t.isFrom) {
            Start() = t.isRelative ? Traits::Add(current, value) : value;
            End() = current;
        } else {
            Start() = current;
            End() = t.isRelative ? Traits::Add(current, value) : value;
        }
        return Traits::Distance(Start(), End());
    }

    void Apply(const TweenCore& t, float progress, int cycles) override {
        T v = Traits::At(Start(), End(), progress, cycles);
        if (t.state.snapping) v = Traits::Snap(v);
        if (t.state.axis != AxisConstraint::None) v = Traits::Constrain(getter_(), v, t.state.axis);
        setter_(v);
    }

    bool ChangeEnd(const std::any& value, const TweenCore& t) override {
        T v;
        if (!Traits::From(value, v)) return false;
        value_ = v;
        resolveEnd = nullptr;
        if (!t.state.startedUp) return true;
        if (t.isFrom)
            Start() = t.isRelative ? Traits::Add(End(), v) : v;
        else
            End() = t.isRelative ? Traits::Add(Start(), v) : v;
        return true;
    }

private:
    struct Ends {
        T start{}, end{};
    };
    T& Start() {
        if constexpr (kFloat)
            return lane_->start;
        else
            return own_.start;
    }
    T& End() {
        if constexpr (kFloat)
            return lane_->end;
        else
            return own_.end;
    }

    std::function<void(T)> setter_;
    std::function<T()> getter_;
    T value_;
    std::conditional_t<kFloat, FloatLane, Ends> own_;
    FloatLane* lane_ = nullptr;  // floats: own_ until bound

public:
    // Computes the end value from the start value (look-at, rotation modes); replaces `end`.
    std::function<T(const T& start)> resolveEnd;
};

}  // namespace engine::detail
