/*
 * Answers the UI's questions about the screen from one shared state: a connected source wins over
 * the stored size, and a stored safe area over the full rectangle. The source is called anew at
 * each read.
 */
#include "engine/ui/ui_screen.h"

#include <optional>

#include "engine/core/statics.h"

namespace engine {

namespace {
struct ScreenState {
    int width = UIScreen::kDefaultWidth;
    int height = UIScreen::kDefaultHeight;
    std::function<Vector2()> source;
    std::optional<Rect> safeArea;
};
ScreenState& S() {
    static ScreenState state;
    // The reset puts back the whole state, so it drops a connected source and a set safe area too.
    static StaticReset reset{[] { state = ScreenState{}; }};
    return state;
}
}  // namespace

int UIScreen::width() {
    return S().source ? static_cast<int>(S().source().x) : S().width;
}
int UIScreen::height() {
    return S().source ? static_cast<int>(S().source().y) : S().height;
}
void UIScreen::SetSize(int width, int height) {
    // Held at 1 or more: SetSize(0, -5) stores 1 x 1.
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
void UIScreen::SetSizeSource(std::function<Vector2()> source) {
    S().source = std::move(source);
}

Rect UIScreen::safeArea() {
    if (S().safeArea) return *S().safeArea;
    return Rect(0, 0, static_cast<float>(width()), static_cast<float>(height()));
}
void UIScreen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
}
void UIScreen::ClearSafeArea() {
    S().safeArea.reset();
}

}  // namespace engine
