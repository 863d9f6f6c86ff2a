#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"

namespace Orvik::UI {
class ScreenControls;
}

// The super-punch button: it mirrors the hero's meter every frame, lights up when the meter is
// full and, on a press (or the Space key), launches the selected superpower. Presses pass
// through it to the panels beneath unless its shown fill is full. The first full meter of a
// player's life slows the game down until the button is pressed.
class ButtonSuperPunch : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    void Reflect(engine::Fields& f);

    void Awake() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

    // The tutorial's switch for presses.
    void EnableSuperPunch(bool enable) { superPunchEnabled = enable; }

    static engine::Ref<ButtonSuperPunch> Instance;

    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<Orvik::UI::ScreenControls> owner;
    engine::Ref<engine::Transform> punchTarget;
    engine::Ref<engine::Image> fillSource;
    engine::Ref<engine::GameObject> punchReady;
    engine::Ref<engine::ParticleSystem> fillHighlight;
    engine::Ref<engine::TweenAnimation> ftueAnimation;
    float fadeinTime = 1;  // seconds, unscaled
    engine::Ease fadeinEase = engine::Ease::InExpo;
    float fadeoutTime = 1;  // seconds, unscaled
    engine::Ease fadeoutEase = engine::Ease::OutExpo;
    float shakeTime = 0.1f;
    float shakeStrength = 2;
    int shakeVibrato = 20;
    engine::Tween shakeTween;
    engine::AnimationCurve ftueSlowmoCurve;
    float ftueSlowmoDuration = 1;  // seconds, unscaled
    engine::Tween ftueTimeTweener;
    engine::Tween _tweener;
    bool _isShowTapFTUE = false;
    bool _isFull = false;
    // Presses allowed (the behaviour's own enabled flag stops the button altogether).
    bool superPunchEnabled = true;

private:
    // The press: once per full meter, with its checks; Space takes the same road.
    void Press();
    void StartFtueSlowmo();
    bool HighlightPlaying() const;
    // Tracks the highlight when the button has no particle system for it.
    bool highlightOn_ = false;
};
