/*
 * Slides a knob between two mirrored positions while blending the background and icons. A request
 * only sets a flag; the frame update then advances the blend until its progress passes 1, when the
 * state flips and listeners are told. All the blends of a frame share the one progress value t.
 */
#include "game/ui/widgets/slide_toggle.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/scalar.h"

namespace {

void SetIcon(engine::CanvasGroup* icon, bool active) {
    if (icon) icon->gameObject()->SetActive(active);
}

void SetAlpha(engine::CanvasGroup* icon, float alpha) {
    if (icon) icon->SetAlpha(alpha);
}

}  // namespace

void SlideToggle::Awake() {
    if (engine::GameObject* knob = handle.get())
        handleTransform = knob->GetComponent<engine::RectTransform>();
    if (engine::RectTransform* knob = handleTransform.get()) handleSize = knob->rect().width;
    const float width = toggle ? toggle->rect().width : 0;
    // Measured from the centre: a track 100 wide, a knob 30 wide and an offset of 5 give 50 - 15 -
    // 5 = 30, so off is at -30.
    onPosX = width / 2 - handleSize / 2 - handleOffset;
    offPosX = -onPosX;
}

void SlideToggle::Start() {
    ShowState();
}

void SlideToggle::ShowState() {
    if (engine::Image* bg = toggleBgImage.get()) bg->SetColor(isOn ? onColorBg : offColorBg);
    if (engine::RectTransform* knob = handleTransform.get())
        knob->transform()->SetLocalPosition(engine::Vector3(isOn ? onPosX : offPosX, 0, 0));
    SetIcon(onIcon.get(), isOn);
    SetIcon(offIcon.get(), !isOn);
}

void SlideToggle::Update() {
    // isOn keeps its old value until the end, so every frame of a switch blends in the same
    // direction.
    if (switching) Toggle(isOn);
}

void SlideToggle::Switching() {
    switching = true;
}

float SlideToggle::Advance() {
    t += speed * engine::Time::deltaTime();
    // Only the result is capped; t itself must run past 1 for the switch to end.
    return std::min(t, 1.0f);
}

engine::Color SlideToggle::SmoothColor(engine::Color from, engine::Color to) {
    return engine::Lerp(from, to, Advance());
}

float SlideToggle::Transparency(float from, float to) {
    return engine::Lerp(from, to, Advance());
}

float SlideToggle::SmoothMove(float from, float to) {
    return engine::Lerp(from, to, Advance());
}

void SlideToggle::Toggle(bool toggleStatus) {
    engine::CanvasGroup* current = toggleStatus ? onIcon.get() : offIcon.get();
    engine::CanvasGroup* other = toggleStatus ? offIcon.get() : onIcon.get();
    SetIcon(current, true);
    SetIcon(other, true);
    // Each blend call moves t on. At speed 1 with a 0.02 s frame from t = 0, the background uses
    // 0.02, the icons 0.04 and 0.06, and the knob 0.08.
    const engine::Color bg =
        SmoothColor(toggleStatus ? onColorBg : offColorBg, toggleStatus ? offColorBg : onColorBg);
    if (engine::Image* image = toggleBgImage.get()) image->SetColor(bg);
    SetAlpha(current, Transparency(1, 0));
    SetAlpha(other, Transparency(0, 1));
    const float x = SmoothMove(toggleStatus ? onPosX : offPosX, toggleStatus ? offPosX : onPosX);
    if (engine::RectTransform* knob = handleTransform.get())
        knob->transform()->SetLocalPosition(engine::Vector3(x, 0, 0));
    StopSwitching();
}

void SlideToggle::StopSwitching() {
    if (t <= 1) return;
    // Reset before the event is raised, so a listener can start another switch.
    switching = false;
    t = 0;
    isOn = !isOn;
    onValueChanged.Invoke(isOn);
}
