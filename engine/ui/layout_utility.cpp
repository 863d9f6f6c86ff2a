#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

enum class Which { Min, Preferred, Flexible };

float Own(RectTransform& rect, int axis, Which which) {
    auto* group = rect.GetComponent<LayoutGroup>();
    if (!group || !group->isActiveAndEnabled()) return 0.0f;
    switch (which) {
    case Which::Min: return group->GetMinSize(axis);
    case Which::Preferred: return group->GetPreferredSize(axis);
    case Which::Flexible: return group->GetFlexibleSize(axis);
    }
    return 0.0f;
}

float Get(RectTransform& rect, int axis, Which which) {
    float value = Own(rect, axis, which);
    for (auto* e : rect.gameObject()->GetComponents<LayoutElement>()) {
        if (!e->isActiveAndEnabled() || e->ignoreLayout()) continue;
        const float set = which == Which::Min ? e->min(axis) : which == Which::Preferred ? e->preferred(axis) : e->flexible(axis);
        if (set >= 0) value = set;
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform& rect, int axis) { return Get(rect, axis, Which::Min); }
float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
    return std::max(Get(rect, axis, Which::Min), Get(rect, axis, Which::Preferred));
}
float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) { return Get(rect, axis, Which::Flexible); }

}  // namespace engine
