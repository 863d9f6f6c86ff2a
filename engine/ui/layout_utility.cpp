/*
 * Works out what one object asks of a layout on one axis. It collects the object's enabled group
 * and elements first, then starts from the group's sizes and lays the elements' values over them,
 * so component order between group and element does not matter.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/component_kinds.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LayoutSizes LayoutUtility::GetSizes(RectTransform& rect, int axis) {
    LayoutGroup* group = nullptr;
    const LayoutElement* elements[4];
    int elementCount = 0;
    for (auto& c : rect.gameObject()->components()) {
        const uint32_t k = detail::KindsOf(*c);
        if ((k & detail::kLayoutGroup) && !group && c->isActiveAndEnabled())
            group = static_cast<LayoutGroup*>(c.get());
        // The first four enabled elements count; the bound keeps writes inside the array.
        if ((k & detail::kLayoutElement) && elementCount < 4 && c->isActiveAndEnabled())
            elements[elementCount++] = static_cast<const LayoutElement*>(c.get());
    }
    LayoutSizes s = group ? group->CalculateSizes(axis) : LayoutSizes{};
    for (int i = 0; i < elementCount; ++i) {
        const LayoutElement* e = elements[i];
        if (e->ignoreLayout()) continue;
        // Each value is overridden separately, and a later element wins over an earlier one.
        if (e->min(axis) >= 0) s.min = e->min(axis);
        if (e->preferred(axis) >= 0) s.preferred = e->preferred(axis);
        if (e->flexible(axis) >= 0) s.flexible = e->flexible(axis);
    }
    // A minimum of 80 with a preferred size of 50 yields 80 for both.
    s.preferred = std::max(s.min, s.preferred);
    return s;
}

}  // namespace engine
