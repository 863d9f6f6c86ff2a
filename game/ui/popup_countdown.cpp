/*
 * Counts down in steps of real time and hands the game back at the end. Show sets the first digit
 * and starts a routine, which calls OnUpdate once per step until the last digit has run out.
 * OnUpdate then answers and asks the UI manager to hide the popup, and Hide releases the time
 * scale, the level and the input.
 */
#include "game/ui/popup_countdown.h"

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/ui/hud/popup_pause.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PopupCountdown::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    if (engine::Text* text = label.get()) {
        text->gameObject()->SetActive(true);
        text->SetText("3");
    }
    // The label already reads 3, so the next digits are 2 and 1, and 0 means that none is left.
    // With 2.5 seconds in all, each digit gets about 0.83.
    nextLabel = 2;
    callTimeResume = false;
    time = timeToCountdown / 3;
    StartRoutine(UpdateRoutine());
    TimeManager::Instance()->SetTimeScale(this, 0);
}

engine::Routine PopupCountdown::UpdateRoutine() {
    while (time > 0) {
        if (OnUpdate()) co_return;
        // The wait is as long as the amount OnUpdate subtracts, and it is real time because the
        // game's time scale is 0 here.
        co_await engine::SecondsRealtime(engine::Time::fixedDeltaTime());
    }
    UIManager::Instance()->HidePopup(ScreenType::POPUP_COUNTDOWN);
}

bool PopupCountdown::OnUpdate() {
    time -= static_cast<float>(engine::Time::fixedDeltaTime());
    if (time <= 0) {
        if (nextLabel == 0) {
            if (engine::Text* text = label.get()) text->gameObject()->SetActive(false);
            Answer(true);
            UIManager::Instance()->HidePopup(ScreenType::POPUP_COUNTDOWN);
            return true;
        }
        Bounce();
        if (engine::Text* text = label.get()) text->SetText(engine::Format("{0}", nextLabel));
        nextLabel -= 1;
        time = timeToCountdown / 3;
        return false;
    }
    // Runs once, near the end of the last digit: with hideSeconds at 0.2, it starts when less than
    // 0.2 seconds remain and takes 0.198.
    if (!callTimeResume && nextLabel == 0 && time < hideSeconds) {
        callTimeResume = true;
        _timeTweener.Kill();
        _timeTweener = TimeManager::Instance()
                           ->TweenTimeScale(PopupPause::kTimeOwner, 1, 0.99f * hideSeconds)
                           .SetEase(hideEase)
                           .SetUpdate(true)
                           .SetTarget(this);
    }
    return false;
}

void PopupCountdown::Bounce() {
    // The punch runs on game time, so the previous one may be unfinished when the next digit
    // comes.
    punchTweener.Kill(true);
    engine::Text* text = label.get();
    if (!text) return;
    punchTweener =
        engine::TransformTweens::PunchScale(text->transform(), {punch, punch, punch}, punchDuration, 10, 1);
}

void PopupCountdown::Hide(Action onComplete) {
    TimeManager::Instance()->SetTimeScale(this, 1);
    ::Runtime* runtime = ::Runtime::Instance();
    if (Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr)
        if (Orvik::RuntimeFlow::Character* hero = location->Character()) hero->ShowAbilities();
    Screen::Hide(std::move(onComplete));
    if (runtime) {
        runtime->Resume();
        runtime->inputEnabled = true;
    }
}

// Releases only the time request; resuming the level and enabling input belong to Hide.
void PopupCountdown::HideInstant() {
    Screen::HideInstant();
    TimeManager::Instance()->SetTimeScale(this, 1);
}

}  // namespace Orvik::UI
