#include "game/ui/popup_revive.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/services/ads/ads_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"

namespace Orvik::UI {

namespace {

WaveIndicator* Indicator() {
    UIManager* manager = UIManager::Instance();
    return manager ? manager->GetScreen<WaveIndicator>() : nullptr;
}

}  // namespace

void PopupRevive::Reflect(engine::Fields& f) {
    PopupBackdrop<bool>::Reflect(f);
    f("titleLabel", titleLabel);
    f("timerLabel", timerLabel);
    f("revive", revive);
    f("decline", decline);
    f("timer", timer);
    f("showDeclineDelay", showDeclineDelay);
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
    const ::Runtime* runtime = ::Runtime::Instance();
    if (engine::Text* title = titleLabel.get())
        title->SetText(engine::Format("Level {0}\nfailed", (runtime ? runtime->CurrentLevel : 0) + 1));
    time = timer;
    UpdateTimer();
    isResult = false;
    if (WaveIndicator* indicator = Indicator()) indicator->HideIndicator();
    TimeManager::Instance()->SetTimeScale(this, 0.001f);
}

void PopupRevive::Hide(Action onComplete) {
    TimeManager::Instance()->SetTimeScale(this, 1);
    PopupBackdrop<bool>::Hide(std::move(onComplete));
}

void PopupRevive::HideInstant() {
    TimeManager::Instance()->SetTimeScale(this, 1);
    PopupBackdrop<bool>::HideInstant();
}

void PopupRevive::UpdateTimer() {
    if (engine::Text* label = timerLabel.get())
        label->SetText(engine::Format("{0}", static_cast<int>(std::trunc(time))));
}

// The offer runs on real time: the game itself crawls while it is open.
void PopupRevive::Update() {
    if (!shown || isResult) return;
    if (time > 0) {
        UpdateTimer();
        time -= static_cast<float>(engine::Time::unscaledDeltaTime());
        return;
    }
    Answer(false);
    isResult = true;
    Hide();
}

void PopupRevive::Decline() {
    if (isResult) return;
    isResult = true;
    Answer(false);
}

void PopupRevive::Revive() {
    if (isResult) return;
    isResult = true;
    engine::Log::Info("FadeAll");
    const engine::Ref<PopupRevive> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            if (WaveIndicator* indicator = Indicator()) indicator->ShowIndicator();
            if (PopupRevive* popup = self.get()) popup->Answer(true);
        },
        [self](Orvik::Ads::AdResult result) {
            if (PopupRevive* popup = self.get()) popup->Answer(false);
            UIManager::OnAdManagerFailed(result);
        },
        Orvik::Ads::AdScreen::REVIVE);
}

}  // namespace Orvik::UI
