#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Fields;
class RectTransform;

// Space kept free inside a rectangle's edges.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    void Reflect(Fields& f);
};

// Places the active children of its object (those with a RectTransform and not ignoring layout).
// The UI layout pass runs it every frame before pointer events and drawing, so changes of spacing,
// padding or a child's layout sizes re-flow at the next pass (or at once with
// LayoutRebuilder::ForceRebuildLayoutImmediate). Children are placed from the rectangle's top left.
class LayoutGroup : public Behaviour {
public:
    LayoutGroup() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // What the group asks of its own parent, by axis (0 horizontal, 1 vertical).
    virtual LayoutSizes CalculateSizes(int axis) = 0;
    float GetMinSize(int axis) { return CalculateSizes(axis).min; }
    float GetPreferredSize(int axis) { return CalculateSizes(axis).preferred; }
    float GetFlexibleSize(int axis) { return CalculateSizes(axis).flexible; }
    // Places the children in the current rectangle.
    virtual void SetLayout() = 0;

protected:
    RectTransform* rectTransform();
    std::vector<RectTransform*> rectChildren();
    // Where content of this size (padding excluded) starts along the axis, from the left or top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top left and places it `pos` in from that corner; a negative size
    // keeps the child's size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.0f);

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
