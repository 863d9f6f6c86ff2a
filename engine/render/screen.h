#pragma once

#include "engine/ui/rect.h"

namespace engine {

// The device screen: pixel size, density and the safe area (pixels, origin bottom left). Headless
// it is a portrait phone, 1080 × 1920 at 480 dpi; the front end and tests set it here (the UI's
// UIScreen follows every change). Reset between tests.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 480.0f;

    static int width();
    static int height();
    static float dpi();
    // The whole screen unless set.
    static Rect safeArea();

    // Sizes below 1 become 1.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
};

}  // namespace engine
