#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"

// The shark-head's line telegraph: a strip as long as the biting run, stretched by its editor-set
// tween, sliding half its length ahead of the boss when it appears.
class BossSharkLineAim : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_length", _length);
        f("direction", direction);
        f("bottomLine", bottomLine);
    }

    float Lenght() const { return _length; }
    // Also the strip's stretch: the end value (1, value, 1) of bottomLine.
    void SetLenght(float value);

    void Start() override;

    float _length = 0;
    bool direction = true;  // towards +x
    engine::Ref<engine::TweenAnimation> bottomLine;
};
