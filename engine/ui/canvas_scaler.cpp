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
    // Data may hold any factor; screen points are divided by it.
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return std::max(scaleFactor_, 0.0001f);
    const Vector2 ref(std::max(referenceResolution_.x, 1.0f), std::max(referenceResolution_.y, 1.0f));
    const float sx = std::max(screen.x, 1.0f) / ref.x;
    const float sy = std::max(screen.y, 1.0f) / ref.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a half-way match fair to both axes.
    const float m = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
}

}  // namespace engine
