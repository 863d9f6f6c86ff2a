/*
 * Runs one revive offer from its opening to a single answer. Show resets the offer, hides the wave
 * indicator and slows the game; Update then counts down once the popup is fully shown. Decline,
 * Revive and the time-out compete to end it, and isResult lets only the first one through. Tweens
 * here use unscaled time, since on game time they would hardly move. Hide and HideInstant both
 * give the time scale back.
 */
#include "game/ui/popup_revive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/services/ads/ads_manager.h"
#include "game/ui/result_screen_tools.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"

namespace Orvik::UI {

namespace {

// Null when there is no UI manager; callers also check the result.
WaveIndicator* Indicator() {
    UIManager* manager = UIManager::Instance();
    return manager ? manager->GetScreen<WaveIndicator>() : nullptr;
}

using ResultScreenTools::GraphicOf;
using ResultScreenTools::SetAlpha;

}  // namespace

void PopupRevive::Reflect(engine::Fields& f) {
    PopupBackdrop<bool>::Reflect(f);
    f("titleLabel", titleLabel);
    f("timerFill", timerFill);
    f("timerLabel", timerLabel);
    f("revive", revive);
    f("decline", decline);
    f("timer", timer);
    f("showDeclineDelay", showDeclineDelay);
    f("images", images);
    f("texts", texts);
}

void PopupRevive::InitializeScreen() {
    const engine::Ref<PopupRevive> self(this);
    if (engine::Button* button = decline.get())
        button->onClick.AddListener([self] {
            if (PopupRevive* popup = self.get()) popup->Decline();
        });
    if (engine::Button* button = revive.get())
        button->onClick.AddListener([self] {
            if (PopupRevive* popup = self.get()) popup->Revive();
        });
}

void PopupRevive::Show(Action onComplete) {
    PopupBackdrop<bool>::Show(std::move(onComplete));
    PrepareOffer();
    if (WaveIndicator* indicator = Indicator()) indicator->HideIndicator();
    TimeManager::Instance()->SetTimeScale(this, 0.001f);
}

void PopupRevive::PrepareOffer() {
    const ::Runtime* runtime = ::Runtime::Instance();
    // CurrentLevel counts from 0, so 4 reads "Level 5"; without a runtime the title says level 1.
    if (engine::Text* title = titleLabel.get())
        title->SetText(engine::Format("Level {0}\nfailed", (runtime ? runtime->CurrentLevel : 0) + 1));
    // Draws the full time now, because Update leaves the timer alone until the fade-in has ended.
    time = timer;
    UpdateTimer();
    isResult = false;
    SetContentShown(true);
    if (engine::Button* button = decline.get()) {
        button->SetInteractable(false);
        const engine::Ref<engine::Button> ref(button);
        if (engine::Graphic* graphic = GraphicOf(button)) {
            // A fade left from an earlier showing would work against this one, and its end could
            // switch the button off again.
            engine::Tweens::Kill(graphic);
            SetAlpha(graphic, 0);
            engine::UITweens::Fade(graphic, 1, 0.2f)
                .SetDelay(showDeclineDelay)
                .SetUpdate(true)
                .OnStart([ref] {
                    // The start comes after the delay, so the button cannot be pressed while it is
                    // still invisible.
                    if (engine::Button* shown = ref.get()) shown->SetInteractable(true);
                });
        } else {
            // Nothing to fade in: the button turns usable when its fade would have started.
            engine::Tweens::DelayedCall(
                showDeclineDelay,
                [ref] {
                    if (engine::Button* shown = ref.get()) shown->SetInteractable(true);
                },
                button)
                .SetUpdate(true);
        }
    }
    if (engine::Button* button = revive.get()) {
        // Stops a shrink still running from HideButtons before the button grows again from 0.
        engine::Tweens::Kill(button->transform());
        button->SetInteractable(true);
        button->transform()->SetLocalScale({0, 0, 0});
        engine::TransformTweens::Scale(button->transform(), 1, 0.2f).SetUpdate(true);
    }
}

void PopupRevive::Hide(Action onComplete) {
    // The time request goes before the fade-out starts, so the game does not crawl until the popup
    // is gone.
    TimeManager::Instance()->SetTimeScale(this, 1);
    PopupBackdrop<bool>::Hide(std::move(onComplete));
}

void PopupRevive::HideInstant() {
    TimeManager::Instance()->SetTimeScale(this, 1);
    PopupBackdrop<bool>::HideInstant();
}

void PopupRevive::UpdateTimer() {
    // Whole seconds, cut and not rounded: 4.9 shows 4, and the last second shows 0. The bar gets
    // the exact share, so 2.5 of 5 fills half, and a timer of 0 gives an empty bar instead of a
    // division by zero.
    if (engine::Text* label = timerLabel.get())
        label->SetText(engine::Format("{0}", static_cast<int>(std::trunc(time))));
    if (engine::Image* fill = timerFill.get())
        fill->SetFillAmount(timer > 0 ? std::clamp(time / timer, 0.0f, 1.0f) : 0);
}

// The offer runs on real time: the game itself crawls while it is open.
void PopupRevive::Update() {
    // Once a button has decided the offer the count stops, so a time-out cannot add a second
    // answer during the video.
    if (!shown || isResult) return;
    if (time > 0) {
        UpdateTimer();
        time -= static_cast<float>(engine::Time::unscaledDeltaTime());
        return;
    }
    Answer(false);
    isResult = true;
    // The time-out closes the popup itself, while Decline and Revive only answer.
    Hide();
}

void PopupRevive::Decline() {
    if (isResult) return;
    isResult = true;
    Answer(false);
}

// Fades decline out and shrinks revive, each turning unusable when its tween ends. A tap before
// that finds isResult set and does nothing.
void PopupRevive::HideButtons() {
    if (engine::Button* button = decline.get()) {
        const engine::Ref<engine::Button> ref(button);
        auto off = [ref] {
            if (engine::Button* hidden = ref.get()) hidden->SetInteractable(false);
        };
        if (engine::Graphic* graphic = GraphicOf(button)) {
            // Also cancels a fade-in still waiting for its delay; otherwise decline could appear
            // and turn usable during the video.
            engine::Tweens::Kill(graphic);
            engine::UITweens::Fade(graphic, 0, 0.2f).SetUpdate(true).OnComplete(off);
        } else {
            off();
        }
    }
    if (engine::Button* button = revive.get()) {
        const engine::Ref<engine::Button> ref(button);
        engine::Tweens::Kill(button->transform());
        engine::TransformTweens::Scale(button->transform(), 0, 0.2f).SetUpdate(true).OnComplete([ref] {
            if (engine::Button* hidden = ref.get()) hidden->SetInteractable(false);
        });
    }
}

void PopupRevive::SetContentShown(bool shown) {
    for (const auto& image : images)
        if (engine::Image* i = image.get()) i->SetEnabled(shown);
    for (const auto& text : texts)
        if (engine::Text* t = text.get()) t->SetEnabled(shown);
}

void PopupRevive::Revive() {
    if (isResult) return;
    // Set before the video is requested, so that neither another tap nor the timer can end the
    // offer meanwhile.
    isResult = true;
    HideButtons();
    SetContentShown(false);
    engine::Log::Info("FadeAll");
    // The video may outlast the popup, so both callbacks test the reference before they answer.
    const engine::Ref<PopupRevive> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            if (WaveIndicator* indicator = Indicator()) indicator->ShowIndicator();
            if (PopupRevive* popup = self.get()) popup->Answer(true);
        },
        [self](Orvik::Ads::AdResult result) {
            if (PopupRevive* popup = self.get()) {
                // Only the images and texts come back after a failure; the buttons stay hidden
                // until the next PrepareOffer, as the offer is already decided.
                popup->SetContentShown(true);
                popup->Answer(false);
            }
            UIManager::OnAdManagerFailed(result);
        },
        Orvik::Ads::AdScreen::REVIVE);
}

}  // namespace Orvik::UI
