#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Fits panels into the device's safe area (the part of the screen free of notches and rounded
// corners) once, when it starts: each rectangle's anchors become the safe area as fractions of its
// canvas. The list ends at its first missing entry.
class IPhoneXUIFixer : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_safeAreasTransform", _safeAreasTransform); }

    void Start() override;

    std::vector<engine::Ref<engine::RectTransform>> _safeAreasTransform;
    // The canvas of the rectangle being fitted.
    engine::Ref<engine::Canvas> _canvasComponent;
};
