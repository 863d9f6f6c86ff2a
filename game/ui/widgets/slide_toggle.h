#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// An on/off switch whose knob slides across and whose background and icons blend over, on game
// time. A switch takes about 1 / (4 × speed) seconds; each switch keeps its own progress, so two
// switched together both take their full time.
class SlideToggle : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("isOn", isOn);
        f("onColorBg", onColorBg);
        f("offColorBg", offColorBg);
        f("toggleBgImage", toggleBgImage);
        f("toggle", toggle);
        f("handle", handle);
        f("handleOffset", handleOffset);
        f("onIcon", onIcon);
        f("offIcon", offIcon);
        f("speed", speed);
        f.Method("Switching", &SlideToggle::Switching);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts a switch away from the current state; bound to the switch's click.
    void Switching();
    // One frame of a switch away from `toggleStatus`.
    void Toggle(bool toggleStatus);
    // Each of the three steps advances the progress by speed × frame time before it blends.
    engine::Color SmoothColor(engine::Color from, engine::Color to);
    float Transparency(float from, float to);
    float SmoothMove(float from, float to);
    // Ends the switch once the progress has passed 1: the state flips and onValueChanged is raised.
    void StopSwitching();

    bool isOn = false;
    engine::Event<bool> onValueChanged;
    engine::Color onColorBg = engine::Color::green;
    engine::Color offColorBg = engine::Color::gray;
    engine::Ref<engine::Image> toggleBgImage;
    engine::Ref<engine::RectTransform> toggle;
    engine::Ref<engine::GameObject> handle;
    engine::Ref<engine::RectTransform> handleTransform;
    float handleSize = 0;
    float onPosX = 0;
    float offPosX = 0;
    float handleOffset = 0;
    engine::Ref<engine::CanvasGroup> onIcon;
    engine::Ref<engine::CanvasGroup> offIcon;
    float speed = 1;
    bool switching = false;
    float t = 0;

private:
    float Advance();
    void ShowState();
};
