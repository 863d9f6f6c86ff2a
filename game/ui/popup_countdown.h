#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// The 3-2-1 countdown before play goes on: the game stands still while it counts `timeToCountdown`
// seconds of real time, one third per digit, each digit with a bounce. During the "1" the pause's
// "PauseMenu" slow-down is released (its own request keeps the game frozen until it hides); then
// it answers true, hides itself and gives the level graph, the time and the input back.
class PopupCountdown : public Popup<bool> {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("timeToCountdown", timeToCountdown);
        f("label", label);
        f("punch", punch);
        f("punchDuration", punchDuration);
    }

    ScreenType GetScreenType() const override { return ScreenType::POPUP_COUNTDOWN; }
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    float timeToCountdown = 2.5f;  // real seconds
    engine::Ref<engine::Text> label;
    float punch = 0.25f;
    float punchDuration = 0.5f;  // game seconds: the bounce stands still while the game does
    float time = 0;
    int nextLabel = 2;
    engine::Tween punchTweener;
    engine::Tween _timeTweener;
    bool callTimeResume = false;

private:
    engine::Routine UpdateRoutine();
    // One fixed step of the count; true once the last digit has run out.
    bool OnUpdate();
    void Bounce();
};

}  // namespace Orvik::UI
