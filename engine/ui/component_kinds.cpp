/*
 * Tests a component's dynamic type against the UI classes and packs the matches into a bit mask,
 * which it keeps in kindsByType under the type's number. KindsOf reads that table inline and comes
 * here on a miss, so the casts for a numbered type are not repeated on later calls.
 */
#include "engine/ui/component_kinds.h"

#include <vector>

#include "engine/core/component_index.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

namespace {

// The tests are independent, not an else chain, so a type with several of these bases gets a bit
// for each. A type with none gives 0, a real answer that differs from kKindsUnknown.
uint32_t WorkOut(const Component& c) {
    uint32_t k = 0;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kCanvasGroup;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) k |= kGraphicRaycaster;
    if (dynamic_cast<const Mask*>(&c)) k |= kMask;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= kRectMask2D;
    if (dynamic_cast<const LayoutGroup*>(&c)) k |= kLayoutGroup;
    if (dynamic_cast<const LayoutElement*>(&c)) k |= kLayoutElement;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) k |= kContentSizeFitter;
    if (dynamic_cast<const CanvasScaler*>(&c)) k |= kCanvasScaler;
    return k;
}

}  // namespace

uint32_t WorkOutKinds(const Component& c) {
    const int number = ComponentIndex::TypeNumber(c);
    if (number < 0) return WorkOut(c);  // on no object: seldom asked
    const auto n = static_cast<size_t>(number);
    // Number 7 on a table of 3 grows it to 8; the filler marks types still to be worked out.
    if (n >= kindsByType.size()) kindsByType.resize(n + 1, kKindsUnknown);
    if (kindsByType[n] == kKindsUnknown) kindsByType[n] = WorkOut(c);
    return kindsByType[n];
}

}  // namespace engine::detail
