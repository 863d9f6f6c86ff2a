#pragma once

#include <functional>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// What every popup shares whatever its result type: the UI manager's developer options open any
// popup through it.
class PopupBase : public Screen {
public:
    // Makes the result callback one that ignores the value and runs `onResult`.
    virtual void InjectAnyResult(Action onResult) = 0;
};

// A screen that reports how the player closed it through the callback the UI manager hands it
// just before showing it. The callback lives until the next InjectResult; none may be given.
template <class TResult>
class Popup : public PopupBase {
public:
    using Result = std::function<void(TResult)>;

    void InjectResult(Result popupResult) { result = std::move(popupResult); }
    void InjectAnyResult(Action onResult) override {
        result = [onResult = std::move(onResult)](TResult) {
            if (onResult) onResult();
        };
    }

    Result result;

protected:
    // Calls the result callback when there is one. A copy runs, because the callback may well
    // open the popup again and so replace itself.
    void Answer(TResult value) {
        if (Result call = result) call(value);
    }
};

// A popup that dims the scene behind it: its show fades the backdrop in and then the content, its
// hide fades the content out and then the backdrop, both on unscaled time. `shown` turns true only
// at the end of the show and false only at the end of the hide. A Show on a popup already shown
// does nothing and never calls back; a Show during the hide waits for it and then shows, and a
// Hide during the show waits for it and then hides.
template <class TResult>
class PopupBackdrop : public Popup<TResult> {
public:
    using Action = Screen::Action;

    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("backdrop", backdrop);
        f("root", root);
        f("backdropAppearSeconds", backdropAppearSeconds);
        f("backdropAppearEase", backdropAppearEase);
        f("backdropHideSeconds", backdropHideSeconds);
        f("backdropHideEase", backdropHideEase);
    }

    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    // Also ends a running show or hide there, so that the popup cannot end up counted as shown
    // while its object is off (a Show would then never bring it back). A running hide's callbacks
    // come; what waited for it (a show asked meanwhile) is dropped.
    void HideInstant() override;
    bool Hiding() const override { return hiding_; }

    // The dimming layer behind the popup and the popup's content.
    engine::Ref<engine::CanvasGroup> backdrop;
    engine::Ref<engine::CanvasGroup> root;
    float backdropAppearSeconds = 0.18f;
    engine::Ease backdropAppearEase = engine::Ease::Linear;
    float backdropHideSeconds = 0.18f;
    engine::Ease backdropHideEase = engine::Ease::Linear;

private:
    // Fades the group (on to `next` at once when it is missing).
    void Fade(engine::CanvasGroup* group, float alpha, float seconds, engine::Ease ease, Action next);

    bool showing_ = false;
    bool hiding_ = false;
};

template <class TResult>
void PopupBackdrop<TResult>::Fade(engine::CanvasGroup* group, float alpha, float seconds, engine::Ease ease,
                                  Action next) {
    if (!group) {
        next();
        return;
    }
    engine::UITweens::Fade(group, alpha, seconds)
        .SetEase(ease)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete(std::move(next));
}

template <class TResult>
void PopupBackdrop<TResult>::Show(Action onComplete) {
    if (hiding_) {
        this->afterHide_.push_back([this, onComplete = std::move(onComplete)] { Show(onComplete); });
        return;
    }
    if (showing_) {
        if (this->afterShow_.empty())
            this->showDone_.push_back(std::move(onComplete));
        else
            this->afterShow_.push_back([this, onComplete = std::move(onComplete)] { Show(onComplete); });
        return;
    }
    if (this->shown) return;
    showing_ = true;
    this->showDone_.push_back(std::move(onComplete));
    this->gameObject()->SetActive(true);
    if (engine::CanvasGroup* own = this->CanvasGroup()) own->SetAlpha(1);
    if (backdrop) {
        backdrop->gameObject()->SetActive(true);
        backdrop->SetAlpha(0);
    }
    if (root) root->SetAlpha(0);
    Fade(backdrop.get(), 1, backdropAppearSeconds, backdropAppearEase, [this] {
        Fade(root.get(), 1, this->appearSeconds, this->appearEase, [this] {
            this->shown = true;
            this->RunAll(this->showDone_);
            showing_ = false;
            this->RunAll(this->afterShow_);
        });
    });
}

template <class TResult>
void PopupBackdrop<TResult>::HideInstant() {
    engine::Tweens::Kill(this);
    showing_ = false;
    hiding_ = false;
    this->showDone_.clear();
    this->afterShow_.clear();
    this->afterHide_.clear();
    Screen::HideInstant();
    this->RunAll(this->hideDone_);
}

template <class TResult>
void PopupBackdrop<TResult>::Hide(Action onComplete) {
    if (showing_) {
        this->afterShow_.push_back([this, onComplete = std::move(onComplete)] { Hide(onComplete); });
        return;
    }
    if (hiding_) {
        if (this->afterHide_.empty())
            this->hideDone_.push_back(std::move(onComplete));
        else
            this->afterHide_.push_back([this, onComplete = std::move(onComplete)] { Hide(onComplete); });
        return;
    }
    if (!this->shown) return;
    hiding_ = true;
    this->hideDone_.push_back(std::move(onComplete));
    this->gameObject()->SetActive(true);
    if (backdrop) backdrop->SetAlpha(1);
    if (root) root->SetAlpha(1);
    Fade(root.get(), 0, this->hideSeconds, this->hideEase, [this] {
        Fade(backdrop.get(), 0, backdropHideSeconds, backdropHideEase, [this] {
            if (backdrop) backdrop->gameObject()->SetActive(false);
            this->shown = false;
            hiding_ = false;
            this->gameObject()->SetActive(false);
            this->RunAll(this->hideDone_);
            this->RunAll(this->afterHide_);
        });
    });
}

}  // namespace Orvik::UI
