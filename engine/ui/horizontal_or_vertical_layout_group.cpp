/*
 * Sizes and places children in a row or column, one axis at a time. Upward, CalculateSizes asks
 * each child for its sizes through ChildSizes and combines them with Totals; a child that is
 * itself a layout group answers by the same route, so the request recurses down the tree.
 * Downward, SetLayout runs SetAlongAxis for both axes, which gathers the sizes again, compares
 * them with the rectangle's current size and writes each child's position. No sizes are kept
 * between the two, so both work from current values.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f("spacing", spacing_);
    f("childForceExpandWidth", childForceExpandWidth_);
    f("childForceExpandHeight", childForceExpandHeight_);
    f("childControlWidth", childControlWidth_);
    f("childControlHeight", childControlHeight_);
    f("reverseArrangement", reverseArrangement_);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) {
    const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    LayoutSizes s;
    // An uncontrolled child asks for its present size as both minimum and preferred, so it neither
    // shrinks nor grows between them.
    if (!control)
        s.min = s.preferred = child.sizeDelta()[axis];
    else
        s = LayoutUtility::GetSizes(child, axis);
    // Expansion raises the flexible weight to at least 1 and keeps a larger one: 0 becomes 1, 3
    // stays 3.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::Totals(int axis, const std::vector<LayoutSizes>& children) {
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    // True when the axis is the one children follow each other on: axis 0 for a row, axis 1 for a
    // column.
    const bool alongLine = (axis == 1) == vertical_;
    LayoutSizes t;
    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& c = children[i];
        if (alongLine) {
            // Spacing stands between children, so the first adds none: three children with spacing
            // 5 add 10.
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
    // Padding is added once, after the loop, so both results include it; SetAlongAxis relies on
    // this when it compares them with the full size.
    t.min += pad;
    t.preferred += pad;
    return t;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) {
    std::vector<LayoutSizes> sizes;
    for (RectTransform* child : rectChildren()) sizes.push_back(ChildSizes(*child, axis));
    return Totals(axis, sizes);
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
    // Must come before the sizes are gathered, because sizes[i] has to belong to children[i] in
    // the loops below.
    if (reverseArrangement_) std::reverse(children.begin(), children.end());
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (RectTransform* child : children) sizes.push_back(ChildSizes(*child, axis));

    if (!alongLine) {
        const float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (size_t i = 0; i < children.size(); ++i) {
            const LayoutSizes& c = sizes[i];
            const float required =
                std::clamp(inner, c.min, c.flexible > 0 ? size : std::max(c.min, c.preferred));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*children[i], axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside the space worked out for it.
                const float own = children[i]->sizeDelta()[axis];
                SetChildAlongAxis(*children[i], axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    // Example for a row 300 wide with padding 10 and 10, spacing 5 and two children of minimum 50,
    // preferred 100, flexible 1: the totals are 125, 225 and 2. The surplus of 75 gives 37.5 per
    // flexible unit, so each child gets 137.5, at 10 and 152.5, ending at 290.
    const LayoutSizes total = Totals(axis, sizes);
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole line is aligned instead. GetStartOffset adds
        // the padding itself, so it is taken off here to avoid counting it twice.
        if (total.flexible == 0)
            pos = GetStartOffset(axis, total.preferred - pad);
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // The test avoids dividing by zero when no child can shrink. In the example above, a width of
    // 175 gives (175 - 125) / 100 = 0.5, so each child gets 75.
    if (total.min != total.preferred)
        minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);

    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& c = sizes[i];
        const float childSize =
            c.min + (std::max(c.min, c.preferred) - c.min) * minMaxLerp + c.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*children[i], axis, pos, childSize);
        } else {
            const float own = children[i]->sizeDelta()[axis];
            SetChildAlongAxis(*children[i], axis, pos + (childSize - own) * alignment);
        }
        // Advances by the computed space rather than the child's own size, so uncontrolled
        // children stay in step with Totals.
        pos += childSize + spacing_;
    }
}

}  // namespace engine
