#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

// The screen as the UI sees it: its size in pixels and the device's safe area. The render module
// owns the real screen; until the integrator connects it (SetSizeSource), this holds a settable
// size, 1080 x 1920 (a portrait phone) by default. The safe area defaults to the whole screen.
// Both reset between tests.
class UIScreen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static void SetSize(int width, int height);
    // Reads the size from elsewhere (the render module's screen); null goes back to SetSize.
    static void SetSizeSource(std::function<Vector2()> source);

    // Pixels, origin bottom left. Without an explicit setting, the whole screen.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
};

}  // namespace engine
