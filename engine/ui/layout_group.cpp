/*
 * Supplies what concrete layout groups share: finding the children to place, turning the alignment
 * into a factor, and writing a child's position. A subclass takes rectChildren, works out sizes,
 * gets a start from GetStartOffset and ends in SetChildAlongAxis for each child and axis.
 */
#include "engine/ui/layout_group.h"

#include "engine/assets/fields.h"
#include "engine/ui/component_kinds.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RectOffset::Reflect(Fields& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
}

void LayoutGroup::Reflect(Fields& f) {
    f("padding", padding_);
    f("childAlignment", childAlignment_);
}

RectTransform* LayoutGroup::rectTransform() {
    return RectTransform::Of(*gameObject());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        RectTransform* rt = nullptr;
        bool ignored = false;
        for (auto& c : child->components()) {
            // The kind bits tell what the component is, which is what makes the static casts below
            // valid.
            const uint32_t k = detail::KindsOf(*c);
            if ((k & detail::kRectTransform) && !rt) rt = static_cast<RectTransform*>(c.get());
            // One enabled element that ignores layout is enough to exclude the child; a disabled
            // one has no say.
            if ((k & detail::kLayoutElement) && c->isActiveAndEnabled() &&
                static_cast<LayoutElement*>(c.get())->ignoreLayout())
                ignored = true;
        }
        if (rt && !ignored) out.push_back(rt);
    }
    return out;
}

// Reads the anchor as a 3 by 3 grid numbered row by row: 5 gives column 2, so 1.0 (right), and row
// 1, so 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rectTransform()->rect().size()[axis];
    // Width 300, padding 10 and 10, content 100: the surplus is 180, so centred content starts at
    // 10 + 90 = 100. A negative surplus moves the start of centred or far-aligned content back
    // instead.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (size < 0) size = child.sizeDelta()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

}  // namespace engine
