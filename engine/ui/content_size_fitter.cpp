/*
 * Measures the object's content on each constrained axis and writes the result back as the
 * RectTransform's size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/assets/fields.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::Reflect(Fields& f) {
    f("horizontalFit", horizontalFit_);
    f("verticalFit", verticalFit_);
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = RectTransform::Of(*gameObject());
    // Width is applied before height is measured, so a height that depends on the width can follow
    // it. The index doubles as the RectTransform::Axis value.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                    : LayoutUtility::GetPreferredSize(*rt, axis);
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
    }
}

}  // namespace engine
