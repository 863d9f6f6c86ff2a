#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

class RectTransform;

// The canvases of the loaded scenes, walked as a whole.
//
// UpdateLayout sizes and places the root canvases from the screen, runs content-size fitters and
// layout groups, and brings every RectTransform's Transform in line. The event system runs it in
// phase 4 before dispatching; the front end's draw list runs it too.
//
// The draw order: batches of root canvases (and nested canvases that override sorting), camera
// and world canvases first, then overlay ones, each set by sortingOrder and then by the order the
// canvases are found (scene load order, hierarchy order); within a batch, graphics in hierarchy
// order (parents below children, earlier siblings below later ones). Hit tests walk it from the
// top.
class UISystem {
public:
    static void UpdateLayout();
    // Fitters and groups of this element and below, then the Transforms (at once, not at the
    // next pass).
    static void LayoutSubtree(RectTransform& rect);

    // Every drawn graphic, bottom to top.
    static std::vector<UIDrawItem> BuildDrawList();
    // Every graphic under the screen point that takes pointer events, top first: raycast target,
    // enabled GraphicRaycaster on its canvas, inside its rectangle and masks, not under a canvas
    // group that lets rays through.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static RaycastResult RaycastTop(Vector2 screenPoint);
    // The top graphic under each point, the UI's order worked out once for all of them.
    static std::vector<RaycastResult> RaycastTopEach(const std::vector<Vector2>& screenPoints);
};

}  // namespace engine
