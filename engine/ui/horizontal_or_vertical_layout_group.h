#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children in a row or a column. Along the line each child gets a size between its minimum and
// preferred size as space allows, and any space beyond the preferred sizes goes to the flexible
// children (force-expand makes every child at least flexible 1). With childControl off for an
// axis the child keeps its own size on it and is only placed. Across the line a child fills the
// space within its minimum and (when flexible) the full size, and is aligned by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Reflect(Fields& f);

    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { childControlWidth_ = v; }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { childControlHeight_ = v; }
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool v) { reverseArrangement_ = v; }

    LayoutSizes CalculateSizes(int axis) override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutSizes ChildSizes(RectTransform& child, int axis);
    LayoutSizes Totals(int axis, const std::vector<LayoutSizes>& children);
    void SetAlongAxis(int axis);

    bool vertical_;
    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool reverseArrangement_ = false;
};

}  // namespace engine
