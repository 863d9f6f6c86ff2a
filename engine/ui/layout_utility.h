#pragma once

namespace engine {

class RectTransform;

// The sizes an element asks a layout for, by axis (0 horizontal, 1 vertical): what a layout group
// on it computes from its children, overridden by the values set on an enabled LayoutElement.
// An element with neither asks for 0. The preferred size is never below the minimum.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform& rect, int axis);
    static float GetPreferredSize(RectTransform& rect, int axis);
    static float GetFlexibleSize(RectTransform& rect, int axis);
};

}  // namespace engine
