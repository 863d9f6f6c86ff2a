#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"

namespace engine {

void CanvasScaler::Reflect(Fields& f) {
    f("uiScaleMode", uiScaleMode_);
    f("scaleFactor", scaleFactor_);
    f("referenceResolution", referenceResolution_);
    f("screenMatchMode", screenMatchMode_);
    f("matchWidthOrHeight", matchWidthOrHeight_);
}

float CanvasScaler::ComputeScale(Vector2 screen) const {
    // Fields are compared rather than marked on change: data writes them behind the setters.
    const Inputs in{uiScaleMode_,     scaleFactor_,        referenceResolution_,
                    screenMatchMode_, matchWidthOrHeight_, screen};
    if (lastScale_ == 0 || !(in == lastInputs_)) {
        lastScale_ = Compute(in);
        lastInputs_ = in;
    }
    return lastScale_;
}

float CanvasScaler::Compute(const Inputs& in) const {
    // Data may hold any factor; screen points are divided by it.
    if (in.mode == ScaleMode::ConstantPixelSize) return std::max(in.scaleFactor, 0.0001f);
    const Vector2 ref(std::max(in.referenceResolution.x, 1.0f), std::max(in.referenceResolution.y, 1.0f));
    const float sx = std::max(in.screen.x, 1.0f) / ref.x;
    const float sy = std::max(in.screen.y, 1.0f) / ref.y;
    switch (in.match) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a half-way match fair to both axes.
    const float m = std::clamp(in.matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
}

}  // namespace engine
