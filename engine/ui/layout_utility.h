#pragma once

namespace engine {

class RectTransform;

// What an element asks of a layout along one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// The sizes an element asks a layout for, by axis (0 horizontal, 1 vertical): what a layout group
// on it computes from its children, overridden by the values set on an enabled LayoutElement.
// An element with neither asks for 0. The preferred size is never below the minimum.
class LayoutUtility {
public:
    static LayoutSizes GetSizes(RectTransform& rect, int axis);
    static float GetMinSize(RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }
    static float GetPreferredSize(RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }
    static float GetFlexibleSize(RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }
};

}  // namespace engine
