#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/save/player_prefs_data.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// A small screen that shows one saved amount of the player with an icon.
class Counter : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override {}
    // The text shows v in plain decimal digits.
    virtual void SetValue(int v);
    // The text parsed as a whole number; 0 when it is none.
    int Value() const;

    // Editor-set.
    int order = 0;  // place among the counters shown together
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> counterT;  // the counter's rectangle

protected:
    // Shows the saved amount now and on every change of it.
    void Follow(PlayerPrefsData<int>& saved);
    // The world point under the counter, in front of the game camera: on the camera's ray
    // through the counter's screen point, 2 units short of where it meets the plane z = 0.
    // `rootCanvas` is the canvas above the counter, found on first use.
    engine::Vector3 WorldPointUnder(engine::Ref<engine::Canvas>& rootCanvas);

private:
    engine::Subscription followed_;
};

// A counter that follows a saved amount and animates every change of it: the number counts to
// the new amount, the counter punches, its effect plays again and, at most once per
// playSoundDelay of game time, "add_money" sounds. Its shows and hides restack the counters.
class AnimatedCounter : public Counter {
public:
    void Reflect(engine::Fields& f);

    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;
    // The subscription goes with the handle; the tweens die without completing.
    void OnDestroy() override;

    // Editor-set.
    float animatedAccrualTime = 0.5f;  // seconds of one count, on real time
    float punch = 0.2f;
    float punchDuration = 0.2f;
    float playSoundDelay = 2.5f;  // least seconds of game time between two sounds

    int prevValue = 0;       // the target of the last change (the amount shown at start before any)
    float lastPlayTime = 0;  // game time of the last sound
    engine::Tween punchTween;
    engine::Tween accuralTween;

protected:
    // Shows the saved amount now; each change of it then runs OnChanged.
    void FollowAnimated(PlayerPrefsData<int>& saved);
    virtual void OnChanged(int value) = 0;
    // The count, the punch and the effect of a change to `value`. A count still running goes on
    // beside the new one; a running punch is completed first.
    void Animate(int value, engine::ParticleSystem* fx);
    // Plays "add_money" when the last sound is more than playSoundDelay of game time ago.
    void SoundThrottled();

private:
    engine::Subscription changed_;
};

}  // namespace Orvik::UI
