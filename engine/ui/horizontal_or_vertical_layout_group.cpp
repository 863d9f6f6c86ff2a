#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) {
    const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    Sizes s;
    if (!control) {
        s.min = s.preferred = child.sizeDelta()[axis];
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) {
    const float pad = axis == 0 ? static_cast<float>(padding().horizontal()) : static_cast<float>(padding().vertical());
    const bool alongLine = (axis == 1) == vertical_;
    auto children = rectChildren();
    Sizes t;
    for (size_t i = 0; i < children.size(); ++i) {
        const Sizes c = ChildSizes(*children[i], axis);
        if (alongLine) {
            const float sp = i > 0 ? spacing_ : 0.0f;
            t.min += c.min + sp;
            t.preferred += std::max(c.min, c.preferred) + sp;
            t.flexible += c.flexible;
        } else {
            t.min = std::max(t.min, c.min);
            t.preferred = std::max(t.preferred, c.preferred);
            t.flexible = std::max(t.flexible, c.flexible);
        }
    }
    t.preferred = std::max(t.min, t.preferred);
    t.min += pad;
    t.preferred += pad;
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetAlongAxis(0);
    SetAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
    const float size = rectTransform()->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool alongLine = (axis == 1) == vertical_;
    const float alignment = GetAlignmentOnAxis(axis);
    auto children = rectChildren();
    if (reverseArrangement_) std::reverse(children.begin(), children.end());

    if (!alongLine) {
        const float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (RectTransform* child : children) {
            const Sizes c = ChildSizes(*child, axis);
            const float required = std::clamp(inner, c.min, c.flexible > 0 ? size : std::max(c.min, c.preferred));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own = child->sizeDelta()[axis];
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    const Sizes total = Totals(axis);
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = GetStartOffset(axis, total.preferred - (axis == 0 ? padding().horizontal() : padding().vertical()));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);

    for (RectTransform* child : children) {
        const Sizes c = ChildSizes(*child, axis);
        const float childSize = c.min + (std::max(c.min, c.preferred) - c.min) * minMaxLerp + c.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = child->sizeDelta()[axis];
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + spacing_;
    }
}

}  // namespace engine
