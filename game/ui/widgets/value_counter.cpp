/*
 * Sets a number label directly or through a tween that feeds each step back into the same setter,
 * so the stored value and the text move together.
 */
#include "game/ui/widgets/value_counter.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/tween/tweens.h"

namespace Orvik::UI {

void ValueCounter::SetValue(float value) {
    _value = value;
    engine::Text* label = _label.get();
    if (!label) return;
    // Truncation shows 2.9 as 2 and -2.9 as -2.
    label->SetText(_format.empty() ? std::string()
                                   : engine::Format(_format, static_cast<long long>(std::trunc(value))));
}

engine::Tween ValueCounter::DoValue(float value) {
    // This path ignores the delay as well.
    if (_duration <= 0) {
        SetValue(value);
        return engine::Tweens::DelayedCall(
                   0, [] {}, this)
            .SetUpdate(true);
    }
    return engine::Tweens::To([this] { return GetValue(); }, [this](float v) { SetValue(v); }, value,
                              _duration, this)
        .SetDelay(_delay)
        .SetEase(_ease)
        .SetUpdate(true);
}

}  // namespace Orvik::UI
