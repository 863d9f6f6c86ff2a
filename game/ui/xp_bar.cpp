/*
 * Turns the wave's kill count into a bar fill and a level label. Each change of the count triggers
 * a refresh, which picks one of three cases: all levels reached, no kills yet, or a fill towards
 * the requirement. A fill that lands on the requirement hands over to the level-up step, which
 * empties the bar, changes the label and punches the scale.
 */
#include "game/ui/xp_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/runtime.h"

namespace Orvik::UI {

namespace {

void SetShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Text* label = text.get()) label->gameObject()->SetActive(shown);
}

}  // namespace

void XPBar::Start() {
    if (::Runtime* runtime = ::Runtime::Instance())
        killed_ = runtime->KilledEnemiesAtWaveChanged.Subscribe([this] { Refresh(); });
    if (engine::Image* image = filler.get()) image->SetFillAmount(0);
    SetShown(levelMax, false);
}

void XPBar::ShowLevel(int shown) {
    if (engine::Text* label = level.get()) label->SetText("LVL " + std::to_string(shown));
    SetShown(level, true);
    SetShown(levelMax, false);
    if (engine::Image* image = fill.get()) image->SetColor(fillNonMax);
}

void XPBar::ShowMax() {
    SetShown(level, false);
    SetShown(levelMax, true);
    if (engine::Image* image = fill.get()) image->SetSprite(maxFillSprite);
}

void XPBar::Refresh() {
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) return;
    const int kills = runtime->KilledEnemiesAtWave();
    const int expLevel = runtime->CurrentExpLevel();
    const int levels = static_cast<int>(runtime->enemiesToLevelUp.size());
    engine::Image* image = filler.get();

    // Levels count from 0 here: with 3 requirements, 0 to 2 index the list and 3 means the maximum
    // is reached. This must come before the lookup below.
    if (expLevel >= levels) {
        if (image) image->SetFillAmount(1);
        ShowMax();
        return;
    }
    if (kills == 0) {
        ShowLevel(expLevel + 1);
        if (image) {
            // A fill still running would otherwise overwrite the 0 set next.
            engine::Tweens::Kill(image);
            image->SetFillAmount(0);
        }
        return;
    }
    ShowLevel(expLevel + 1);
    const int need = runtime->enemiesToLevelUp[static_cast<size_t>(expLevel)];
    // A requirement of 0 or less counts as met by any kill.
    const float ratio = need > 0 ? static_cast<float>(kills) / static_cast<float>(need) : 1.0f;
    if (!image) return;
    // Earlier animations go first, so that two fills do not drive the same image.
    engine::Tweens::Kill(image);
    engine::Tweens::Kill(image->transform());
    engine::Tweens::Kill(transform());
    if (engine::Text* label = level.get()) engine::Tweens::Kill(label->transform(), true);
    auto tween = engine::UITweens::FillAmount(image, ratio, timeToFill).SetEase(fillEase);
    // 10 kills of 10 give 1 and level up; 11 of 10 give 1.1 and only fill the bar.
    if (!engine::Approximately(ratio, 1)) return;
    const engine::Ref<XPBar> self(this);
    // The level is captured now, so the step works from the numbers that caused this fill even if
    // the runtime has moved on.
    tween.OnComplete([self, expLevel, levels] {
        if (XPBar* bar = self.get()) bar->LevelUp(expLevel, levels);
    });
}

void XPBar::LevelUp(int expLevel, int levels) {
    // Reaching the last level leaves the bar full. Otherwise timeToEmpty serves as both wait and
    // duration: with 0.4 the bar starts to empty after 0.4 s and is empty at 0.8 s.
    if (engine::Image* image = filler.get(); image && expLevel + 1 != levels)
        engine::UITweens::FillAmount(image, 0, timeToEmpty).SetEase(emptyEase).SetDelay(timeToEmpty);
    const engine::Ref<XPBar> self(this);
    engine::Tweens::DelayedCall(
        0.1f,
        [self, expLevel, levels] {
            XPBar* bar = self.get();
            if (!bar) return;
            // With 3 levels, expLevel 1 was shown as LVL 2 and now becomes LVL 3, while expLevel 2
            // goes to the maximum look.
            if (expLevel + 1 == levels)
                bar->ShowMax();
            else
                bar->ShowLevel(expLevel + 2);
            const float punch = bar->punchAmount;
            engine::TransformTweens::PunchScale(bar->transform(), {punch, punch, punch}, bar->timeToPunch, 10,
                                                1);
        },
        this);
}

}  // namespace Orvik::UI
