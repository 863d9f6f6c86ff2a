#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// A number label that counts to a target; the result screens embed it. The label shows nothing
// until its format is set in the template.
class ValueCounter : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_label", _label);
        f("_format", _format);
        f("_duration", _duration);
        f("_delay", _delay);
        f("_ease", _ease);
    }

    float GetValue() const { return _value; }
    // Shows the value truncated toward zero.
    void SetValue(float value);
    // Counts from the current value on real time. With no duration the label shows the target at
    // once; the returned tween still completes (in the next tween update) so that callers can
    // chain on it.
    engine::Tween DoValue(float value);

    engine::Ref<engine::Text> _label;
    std::string _format;
    float _duration = 0.3f;
    float _delay = 0;
    engine::Ease _ease = engine::Ease::OutSine;
    float _value = 0;
};

}  // namespace Orvik::UI
