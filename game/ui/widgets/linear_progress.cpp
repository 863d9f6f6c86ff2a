/*
 * Shows a fraction on two bar images, picks between their looks through canvas group alpha, and
 * animates a fill from one value to another. A direct set writes both images, the look and the
 * text at once. An animated fill begins with such a set, then tweens the filling image while its
 * updates move the particle effect and the text along. It ends in a closing step that either calls
 * back or first cross-fades to the filled look. The running fill is kept in fillTween so that a
 * new fill can stop it.
 */
#include "game/ui/widgets/linear_progress.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Orvik::UI {

namespace {

// Null both when the image is missing and when it has no canvas group; callers treat the two alike
// and skip the fade.
engine::CanvasGroup* LookOf(engine::Image* bar) {
    return bar ? bar->GetComponent<engine::CanvasGroup>() : nullptr;
}

void SetAlpha(engine::Image* bar, float alpha) {
    if (engine::CanvasGroup* group = LookOf(bar)) group->SetAlpha(alpha);
}

void PlayFx(engine::ParticleSystem* fx) {
    if (!fx) return;
    fx->gameObject()->SetActive(true);
    fx->Play();
}

}  // namespace

void LinearProgress::Reflect(engine::Fields& f) {
    f("_showPercentage", _showPercentage);
    f("_fillDelay", _fillDelay);
    f("_fillEase", _fillEase);
    f("_fillDuration", _fillDuration);
    f("_stateCrossFadeTime", _stateCrossFadeTime);
    f("_fillingStateRoot", _fillingStateRoot);
    f("_fillingProgress", _fillingProgress);
    f("_fillingPercentageText", _fillingPercentageText);
    f("_fillingFillFx", _fillingFillFx);
    f("_filledStateRoot", _filledStateRoot);
    f("_filledProgress", _filledProgress);
    f("_filledPercentageText", _filledPercentageText);
    f("_filledCompletionFx", _filledCompletionFx);
    f("_state", _state);
}

void LinearProgress::Awake() {
    for (engine::Text* text : {_fillingPercentageText.get(), _filledPercentageText.get()})
        if (text) text->gameObject()->SetActive(_showPercentage);
}

// The fill tween drives this same image, so during an animated fill the result is the amount drawn
// now, not the target.
float LinearProgress::GetProgress() const {
    const engine::Image* bar = _fillingProgress.get();
    return bar ? bar->fillAmount() : 0;
}

void LinearProgress::SetProgress(float progress) {
    for (engine::Image* bar : {_fillingProgress.get(), _filledProgress.get()})
        if (bar) bar->SetFillAmount(progress);
    // The look follows from the value: 0.99 is still filling, 1 and above is filled.
    SetState(progress >= 1 ? State::Filled : State::Filling);
    SetPercentageText(progress);
}

void LinearProgress::SetState(State state) {
    _state = state;
    // None is stored, but both alphas stay as they were.
    if (state != State::Filled && state != State::Filling) return;
    const bool filled = state == State::Filled;
    SetAlpha(_fillingProgress.get(), filled ? 0 : 1);
    SetAlpha(_filledProgress.get(), filled ? 1 : 0);
}

void LinearProgress::SetPercentageText(float progress) {
    // The margin keeps a float such as 0.29 from reading as 28.
    const int percent = static_cast<int>(std::floor(static_cast<double>(progress) * 100 + 1e-4));
    const std::string shown = engine::Format("{0}%", percent);
    for (engine::Text* text : {_fillingPercentageText.get(), _filledPercentageText.get()})
        if (text) text->SetText(shown);
}

void LinearProgress::PlayCompletionFx() {
    PlayFx(_filledCompletionFx.get());
}

void LinearProgress::FillProgress(float from, float to, std::function<void()> onComplete) {
    // Stopped before the start value is written, or the old fill would go on changing the same
    // image and text.
    fillTween.Kill();
    SetProgress(from);
    // The set above has already put up the filled look, so there is nothing to tween and the
    // completion effect is not played.
    if (from >= 1) {
        if (onComplete) onComplete();
        return;
    }
    engine::Image* bar = _fillingProgress.get();
    // With no image to tween, the closing step runs at once, skipping the delay and the duration.
    if (!bar) {
        EndFill(to, onComplete);
        return;
    }
    const engine::Ref<LinearProgress> self(this);
    fillTween = engine::UITweens::FillAmount(bar, to, _fillDuration)
                    .SetDelay(_fillDelay)
                    .SetEase(_fillEase)
                    .SetTarget(this)
                    .OnStart([self] {
                        if (LinearProgress* p = self.get()) PlayFx(p->_fillingFillFx.get());
                    })
                    .OnUpdate([self] {
                        LinearProgress* p = self.get();
                        engine::Image* fill = p ? p->_fillingProgress.get() : nullptr;
                        if (!fill) return;
                        const float amount = fill->fillAmount();
                        if (engine::ParticleSystem* fx = p->_fillingFillFx.get())
                            if (auto* place = fx->GetComponent<engine::RectTransform>()) {
                                const auto* rect = fill->GetComponent<engine::RectTransform>();
                                const float width = rect ? rect->rect().width : 0;
                                // Places the effect by the edge of the fill: a bar 200 wide at 0.5
                                // gives x = 200 * 0.5 + 7 = 107. Without a rect the width counts
                                // as 0 and x stays at 7.
                                place->SetAnchoredPosition(engine::Vector2(width * amount + 7, 0));
                            }
                        p->SetPercentageText(amount);
                    })
                    .OnComplete([self, to, onComplete] {
                        if (LinearProgress* p = self.get()) p->EndFill(to, onComplete);
                    });
}

void LinearProgress::EndFill(float to, const std::function<void()>& onComplete) {
    if (engine::ParticleSystem* fx = _fillingFillFx.get()) fx->Stop();
    // Rounding down lets 1 and 1.5 go on to the cross-fade, while 0.99 becomes 0 and 2 stays 2,
    // and both of those just call back.
    if (std::floor(to) != 1) {
        if (onComplete) onComplete();
        return;
    }
    engine::CanvasGroup* filling = LookOf(_fillingProgress.get());
    engine::CanvasGroup* filled = LookOf(_filledProgress.get());
    if (filling) engine::UITweens::Fade(filling, 0, _stateCrossFadeTime);
    const engine::Ref<LinearProgress> self(this);
    // Shared by both ways out below. The effect needs the widget to be there still, but the caller
    // is called back either way.
    auto finish = [self, onComplete] {
        if (LinearProgress* p = self.get()) p->PlayCompletionFx();
        if (onComplete) onComplete();
    };
    // Without a filled group there is no fade to wait for, so this finishes while the filling look
    // may still be fading out.
    if (!filled) {
        finish();
        return;
    }
    engine::UITweens::Fade(filled, 1, _stateCrossFadeTime).OnComplete(finish);
}

}  // namespace Orvik::UI
