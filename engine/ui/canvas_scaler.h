#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/vector.h"

namespace engine {

class Fields;

// How a root canvas turns screen pixels into canvas units. It acts on the Canvas of its object.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ENGINE_ENUM_NAMES_FRIEND(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    ENGINE_ENUM_NAMES_FRIEND(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

    CanvasScaler() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
    // ConstantPixelSize: pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 0.0001f; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
    // MatchWidthOrHeight: 0 follows the width, 1 the height, between blends logarithmically.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }

    // The scale for a screen of this size.
    float ComputeScale(Vector2 screenSize) const;

private:
    // What a scale is worked out from: the layout asks every frame, and the answer seldom changes.
    struct Inputs {
        ScaleMode mode;
        float scaleFactor;
        Vector2 referenceResolution;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        Vector2 screen;
        bool operator==(const Inputs&) const = default;
    };
    float Compute(const Inputs& in) const;
    mutable Inputs lastInputs_{};
    mutable float lastScale_ = 0;  // 0: none worked out yet

    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
