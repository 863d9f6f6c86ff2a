#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic to draw, as the front end reads it: bottom to top in a UISystem::BuildDrawList.
struct UIDrawItem {
    Ref<Graphic> graphic;  // Image, RawImage or Text: the kind tells what to draw
    Ref<Canvas> canvas;    // the canvas it belongs to
    Ref<Canvas> sortingCanvas;
    int sortingOrder = 0;
    bool screenSpace = true;  // corners are screen pixels (origin bottom left); else world units
    // Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> corners{};
    // The graphic's colour with the renderer alpha and the canvas groups' alpha applied.
    Color color;
    // False for a mask's own graphic with showMaskGraphic off (it still takes pointer events).
    bool visible = true;
    // Screen-space clip from masks above (only for screen-space canvases).
    bool clipped = false;
    Rect clipRect;
    // Pointer-event state, as the event system sees it.
    bool raycastable = false;
};

}  // namespace engine
