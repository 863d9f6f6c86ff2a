#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out the element and everything below it now, instead of at the next layout pass.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace engine
