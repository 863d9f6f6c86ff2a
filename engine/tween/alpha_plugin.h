#pragma once

#include <any>
#include <functional>

#include "engine/math/color.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Tweens only the alpha of a colour; the other channels are read at every step, so another
// tween may change them meanwhile.
class AlphaPlugin final : public TweenPlugin {
public:
    AlphaPlugin(std::function<Color()> getter, std::function<void(Color)> setter, float alpha);

    float Startup(const TweenCore& tween) override;
    void Apply(const TweenCore& tween, float progress, int cycles) override;
    bool ChangeEnd(const std::any& value, const TweenCore& tween) override;

private:
    std::function<Color()> getter_;
    std::function<void(Color)> setter_;
    float value_;
    float start_ = 0;
    float end_ = 0;
};

}  // namespace engine::detail
