#pragma once

#include <any>

#include "engine/tween/tween_handle.h"

namespace engine {

// A handle to one tween (see TweenHandle for the rules every handle follows).
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenId id) : TweenHandle(id) {}

    // Replaces the value the tween was made with (its end value, or its from value for a
    // from-tween); a running tween heads for the new value from where it started. The type must
    // be the tween's (float also takes double and int). Does nothing on a dead handle.
    template <class T>
    Tween& ChangeEndValue(const T& value) {
        ChangeEnd(std::any(value));
        return *this;
    }
};

}  // namespace engine
