#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"

namespace engine {

class Fields;

// Resizes its own RectTransform to the minimum or preferred size its content asks for (a layout
// group or layout element on the same object), at every layout pass.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ENGINE_ENUM_NAMES_FRIEND(FitMode, Unconstrained, MinSize, PreferredSize)

    ContentSizeFitter() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m) { verticalFit_ = m; }

    void Fit();

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
