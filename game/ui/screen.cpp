/*
 * Drives a screen's visibility as a small state machine. Show and Hide raise showProcess or
 * hideProcess, queue the callback, then fade the canvas group or switch the canvas or object at
 * once; EndShow and EndHide record the result, clear the flag and run the queued callbacks. A
 * request opposite to the running one is parked in afterShow_ or afterHide_ and issued again from
 * there. ShowInstant and HideInstant neither read nor change the flags and lists.
 */
#include "game/ui/screen.h"

#include <utility>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/ui/ui_tweens.h"

namespace Orvik::UI {

void Screen::Reflect(engine::Fields& f) {
    f("screenType", screenType);
    f("appearSeconds", appearSeconds);
    f("appearEase", appearEase);
    f("hideSeconds", hideSeconds);
    f("hideEase", hideEase);
    f("useCanvasInstead", useCanvasInstead);
    f("useObjectInstead", useObjectInstead);
    f("canvasGroup", canvasGroup);
    f("canvas", canvas);
}

engine::CanvasGroup* Screen::CanvasGroup() {
    // A group assigned in the data is used as it is. The flag limits the lookup to one try, so a
    // screen without the component does not search again on each call.
    if (!canvasGroup && !groupLooked_) {
        groupLooked_ = true;
        canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    }
    return canvasGroup.get();
}

engine::Canvas* Screen::Canvas() {
    if (!canvas && !canvasLooked_) {
        canvasLooked_ = true;
        canvas = gameObject()->GetComponent<engine::Canvas>();
    }
    return canvas.get();
}

Screen::Mode Screen::DisplayMode() {
    // The components are checked once, while the two mode flags are read on each call. With both
    // flags false and no CanvasGroup, the first call logs the error and returns Object, and so do
    // later calls.
    if (!modeChecked_) {
        modeChecked_ = true;
        const char* missing = nullptr;
        if (!useObjectInstead && useCanvasInstead && !Canvas()) missing = "Canvas for its canvas mode";
        if (!useObjectInstead && !useCanvasInstead && !CanvasGroup())
            missing = "CanvasGroup for its fade mode";
        if (missing) {
            engine::Log::Error(
                engine::Format("Screen {0} ({1}) has no {2}: it is shown and hidden as an object",
                               gameObject()->name(), GetScreenType(), missing));
            // Show and Hide use the group or canvas without a null check, relying on this switch
            // to object mode.
            useObjectInstead = true;
        }
    }
    if (useObjectInstead) return Mode::Object;
    if (useCanvasInstead) return Mode::Canvas;
    return Mode::Fade;
}

void Screen::RunAll(std::vector<Action>& actions) {
    // The list is emptied before the calls, so a callback that queues something new does not grow
    // the vector being walked.
    std::vector<Action> now = std::exchange(actions, {});
    for (Action& action : now)
        if (action) engine::Guard(TypeName(), action);
}

void Screen::AfterHide(Action action) {
    if (Hiding())
        afterHide_.push_back(std::move(action));
    else if (action)
        action();
}

void Screen::Show(Action onComplete) {
    if (hideProcess) {
        afterHide_.push_back([this, onComplete = std::move(onComplete)] { Show(onComplete); });
        return;
    }
    if (showProcess) {
        // Joins the running show, unless a hide waits for it: then it comes after that hide.
        if (afterShow_.empty())
            showDone_.push_back(std::move(onComplete));
        else
            afterShow_.push_back([this, onComplete = std::move(onComplete)] { Show(onComplete); });
        return;
    }
    showProcess = true;
    showDone_.push_back(std::move(onComplete));
    const Mode mode = DisplayMode();
    if (mode == Mode::Fade) {
        gameObject()->SetActive(true);
        engine::CanvasGroup* group = CanvasGroup();
        // The fade starts from 0 even on a visible screen.
        group->SetAlpha(0);
        // In fade mode the tween's completion is what calls EndShow; until then showProcess stays
        // set and further requests queue.
        engine::UITweens::Fade(group, 1, appearSeconds)
            .SetEase(appearEase)
            .SetUpdate(true)
            .SetTarget(this)
            .OnComplete([this] { EndShow(); });
        return;
    }
    if (mode == Mode::Object)
        gameObject()->SetActive(true);
    else
        Canvas()->SetEnabled(true);
    // Without a fade the show ends inside this call, so onComplete has run before Show returns.
    EndShow();
}

void Screen::EndShow() {
    shown = true;
    RunAll(showDone_);
    // The caller's callback runs before the flag clears: a Hide it asks for waits for this show.
    showProcess = false;
    // Runs in the order asked. After Show, Hide, Show on a fading screen the list holds the Hide
    // and the second Show: the Hide starts, and the Show finds hideProcess set and moves to
    // afterHide_.
    RunAll(afterShow_);
}

void Screen::Hide(Action onComplete) {
    if (showProcess) {
        afterShow_.push_back([this, onComplete = std::move(onComplete)] { Hide(onComplete); });
        return;
    }
    if (hideProcess) {
        if (afterHide_.empty())
            hideDone_.push_back(std::move(onComplete));
        else
            afterHide_.push_back([this, onComplete = std::move(onComplete)] { Hide(onComplete); });
        return;
    }
    hideProcess = true;
    hideDone_.push_back(std::move(onComplete));
    const Mode mode = DisplayMode();
    if (mode == Mode::Fade) {
        gameObject()->SetActive(true);
        engine::CanvasGroup* group = CanvasGroup();
        // From full alpha even when already transparent: a hidden screen flashes and fades again.
        group->SetAlpha(1);
        engine::UITweens::Fade(group, 0, hideSeconds)
            .SetEase(hideEase)
            .SetUpdate(true)
            .SetTarget(this)
            .OnComplete([this] { EndHide(true); });
        return;
    }
    if (mode == Mode::Object)
        gameObject()->SetActive(false);
    else
        Canvas()->SetEnabled(false);
    EndHide(false);
}

void Screen::EndHide(bool deactivate) {
    shown = false;
    // The flag clears before the callbacks: a Show they ask for starts at once.
    hideProcess = false;
    // Done before the callbacks, so a Show they start is not undone by a late deactivation.
    if (deactivate) gameObject()->SetActive(false);
    RunAll(hideDone_);
    RunAll(afterHide_);
}

void Screen::ShowInstant() {
    shown = true;
    switch (DisplayMode()) {
        case Mode::Object:
            gameObject()->SetActive(true);
            break;
        case Mode::Canvas:
            // The object's own active state is left as it is.
            Canvas()->SetEnabled(true);
            break;
        case Mode::Fade:
            // A finished fade-out leaves the alpha at 0, so activating the object alone would show
            // nothing.
            CanvasGroup()->SetAlpha(1);
            gameObject()->SetActive(true);
            break;
    }
}

void Screen::HideInstant() {
    shown = false;
    switch (DisplayMode()) {
        case Mode::Object:
            gameObject()->SetActive(false);
            break;
        case Mode::Canvas:
            Canvas()->SetEnabled(false);
            break;
        case Mode::Fade:
            CanvasGroup()->SetAlpha(0);
            gameObject()->SetActive(false);
            break;
    }
}

}  // namespace Orvik::UI
