/*
 * Drives the combo display through separate tween handles for show, hide, punch and colour. Awake
 * has to run first: it stores the start look and derives the steps that UpdateCounter and
 * IncreaseTextSize add later, and Hide puts that look back when it completes. Completion callbacks
 * clear their own handles. They reach the counter through a Ref, so a callback that comes after
 * the counter is gone does nothing.
 */
#include "game/ui/combo_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_combo_counter.h"

namespace Orvik::UI {

namespace {

// The corners are blended independently; t = 0 gives from and t = 1 gives to.
engine::VertexGradient Blend(const engine::VertexGradient& from, const engine::VertexGradient& to, float t) {
    return {engine::Lerp(from.topLeft, to.topLeft, t), engine::Lerp(from.topRight, to.topRight, t),
            engine::Lerp(from.bottomLeft, to.bottomLeft, t),
            engine::Lerp(from.bottomRight, to.bottomRight, t)};
}

void SetBoth(engine::Text* a, engine::Text* b, const engine::VertexGradient& gradient) {
    if (a) a->SetColorGradient(gradient);
    if (b) b->SetColorGradient(gradient);
}

}  // namespace

void ComboCounter::Reflect(engine::Fields& f) {
    f("abilityComboCounter", abilityComboCounter);
    f("counter", counter);
    f("combo", combo);
    f("hideTime", hideTime);
    f("showScaleTime", showScaleTime);
    f("showEase", showEase);
    f("punchTime", punchTime);
    f("punchMax", punchMax);
    f("punchEase", punchEase);
    f("duration", duration);
    f("strength", strength);
    f("randomness", randomness);
    f("vibrato", vibrato);
    f("colorChangeDuration", colorChangeDuration);
    f("colorChangeFX", colorChangeFX);
    f("maxTextSize", maxTextSize);
    f("cutoffForMaxText", cutoffForMaxText);
}

void ComboCounter::Awake() {
    // Zero scale keeps the counter out of sight until the first Show.
    transform()->SetLocalScale({0, 0, 0});
    if (engine::Text* number = counter.get()) {
        number->SetText("0");
        engine::TransformTweens::ShakePosition(number->transform(), duration, strength, vibrato, randomness,
                                               false, true)
            .SetLoops(-1);
        // Read before any step has changed them, because Hide restores exactly these two values.
        startGradient = number->colorGradient();
        startTextSize = number->fontSize();
    }
    const auto* ability = abilityComboCounter.get();
    const int maxHits = ability ? ability->MaxHits() : 0;
    // With punchMax 0.5 and 10 hits a step is 0.05. No ability, or a maximum of 0, gives a step of
    // 0 instead of a division by zero.
    punchStep = maxHits > 0 ? punchMax / static_cast<float>(maxHits) : 0;
    // From a start size of 100 to a maximum of 150 in 5 steps, each step adds 10.
    textSizeStep =
        cutoffForMaxText > 0 ? (maxTextSize - startTextSize) / static_cast<float>(cutoffForMaxText) : 0;
}

void ComboCounter::Show() {
    if (showTween.IsActive()) return;
    // Completing the hide runs its callback now, so the start colours and font size are back
    // before the scale-in begins.
    hideTween.Kill(true);
    const engine::Ref<ComboCounter> self(this);
    showTween = engine::TransformTweens::Scale(transform(), 1.0f, showScaleTime)
                    .SetEase(showEase)
                    .SetUpdate(true)
                    .OnComplete([self] {
                        if (ComboCounter* shown = self.get()) shown->showTween = {};
                    });
}

void ComboCounter::Hide() {
    if (hideTween.IsActive()) return;
    showTween.Kill(true);
    const engine::Ref<ComboCounter> self(this);
    hideTween =
        engine::TransformTweens::Scale(transform(), 0.0f, hideTime).SetUpdate(true).OnComplete([self] {
            ComboCounter* hidden = self.get();
            if (!hidden) return;
            // The look is given back only here, at zero scale, so the jump in colour and size is
            // not seen.
            SetBoth(hidden->counter.get(), hidden->combo.get(), hidden->startGradient);
            if (engine::Text* number = hidden->counter.get()) number->SetFontSize(hidden->startTextSize);
            hidden->hideTween = {};
        });
}

void ComboCounter::UpdateCounter(int value, int maxHitsCount) {
    // With a step of 0.05 the third hit punches by 0.15. Hits beyond maxHitsCount repeat the
    // strength reached so far.
    if (value <= maxHitsCount) currentPunch += punchStep;
    // Completing the old punch brings the scale back to its base; otherwise the new punch would
    // start from a scale caught in mid-swing.
    punchTween.Kill(true);
    const engine::Ref<ComboCounter> self(this);
    punchTween = engine::TransformTweens::PunchScale(transform(), {currentPunch, currentPunch, currentPunch},
                                                     punchTime, 10, 1)
                     .SetEase(punchEase)
                     .SetUpdate(true)
                     .OnComplete([self] {
                         if (ComboCounter* punched = self.get()) punched->punchTween = {};
                     });
    if (engine::Text* number = counter.get()) number->SetText(std::to_string(value));
}

void ComboCounter::IncreaseTextSize() {
    if (engine::Text* number = counter.get())
        number->SetFontSize(std::min(maxTextSize, number->fontSize() + textSizeStep));
}

void ComboCounter::SetGradient(const engine::VertexGradient& target) {
    // Completing the old fade writes its target, so the colours read as the new start below are
    // final ones and not a half-way mix.
    colorTween.Kill(true);
    if (engine::ParticleSystem* fx = colorChangeFX.get()) {
        if (fx->isPlaying()) fx->Stop();
        fx->Play();
    }
    engine::Text* number = counter.get();
    // Without a number text both ends are the target, so the combo text takes its colours at once.
    const engine::VertexGradient from = number ? number->colorGradient() : target;
    const engine::Ref<ComboCounter> self(this);
    const float length = colorChangeDuration;
    // The tween runs over seconds, from 0 to length, and the setter divides to get the share: 0.25
    // of 0.5 seconds blends half and half. A length of 0 counts as fully blended.
    colorTween = engine::Tweens::To([t = 0.0f]() mutable { return t; },
                                    [self, from, target, length](float t) {
                                        if (ComboCounter* shown = self.get())
                                            SetBoth(shown->counter.get(), shown->combo.get(),
                                                    Blend(from, target, length > 0 ? t / length : 1));
                                    },
                                    length, length, this)
                     .SetEase(engine::Ease::Linear)
                     .SetUpdate(true)
                     .OnComplete([self, target] {
                         ComboCounter* shown = self.get();
                         if (!shown) return;
                         // Written once more so that the end colours are exactly the target.
                         SetBoth(shown->counter.get(), shown->combo.get(), target);
                         shown->colorTween = {};
                     });
}

}  // namespace Orvik::UI
