#include "engine/ui/component_kinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

uint32_t KindsOf(const Component& c) {
    // Types never change their bases, so the answer per type is kept for the process. Keyed by
    // the type_info's address: a type seen through two of them is merely worked out twice.
    static std::unordered_map<const std::type_info*, uint32_t> known;
    // A screen holds a handful of types: a short list of recent ones answers most asks.
    struct Recent {
        const std::type_info* type = nullptr;
        uint32_t kinds = 0;
    };
    static Recent recent[16];
    static unsigned next = 0;
    const std::type_info* type = &typeid(c);
    for (const Recent& r : recent)
        if (r.type == type) return r.kinds;
    auto it = known.find(type);
    if (it != known.end()) {
        recent[next++ % 16] = {type, it->second};
        return it->second;
    }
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
    known.emplace(type, k);
    recent[next++ % 16] = {type, k};
    return k;
}

}  // namespace engine::detail
