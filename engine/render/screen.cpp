/*
 * Holds one process-wide screen description behind S() and mirrors resolution and safe-area
 * changes into UIScreen, so the UI works from the same numbers. Density stays local and is not
 * forwarded.
 */
#include "engine/render/screen.h"

#include <optional>

#include "engine/core/statics.h"
#include "engine/ui/ui_screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    std::optional<Rect> safeArea;
};
ScreenState& S() {
    static ScreenState state;
    static StaticReset reset{[] { state = ScreenState{}; }};
    return state;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}

Rect Screen::safeArea() {
    // While no area is set the result is worked out on each call and so follows the resolution; an
    // area once set stays as given when the resolution changes.
    if (S().safeArea) return *S().safeArea;
    return Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}

void Screen::SetResolution(int width, int height) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
    UIScreen::SetSize(S().width, S().height);
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN densities all fail the comparison and give the default.
    S().dpi = dpi > 0 ? dpi : kDefaultDpi;
}
void Screen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
    UIScreen::SetSafeArea(area);
}
void Screen::ClearSafeArea() {
    S().safeArea.reset();
    UIScreen::ClearSafeArea();
}

}  // namespace engine
