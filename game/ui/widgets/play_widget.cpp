/*
 * Runs the menu button that either starts a level or pays out a waiting reward, depending on the
 * stored state. Setup connects the button's click to the press handler. Showing the widget enables
 * the button and hides the location list's own one, and hiding it gives that one back. A press
 * that starts a level then locks the menu, fades and changes the music.
 */
#include "game/ui/widgets/play_widget.h"

#include <utility>

#include "engine/audio/audio_manager.h"
#include "engine/i18n/localisation.h"
#include "game/core/runtime.h"
#include "game/meta/screen_location_list.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PlayWidget::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("state", state);
    f("_playButton", _playButton);
    f("_playText", _playText);
    f.Method("OnClick", &PlayWidget::OnClick);
}

void PlayWidget::InitializeScreen() {
    screenType = ScreenType::PLAY_WIDGET;
    if (engine::Button* button = _playButton.get()) {
        UIManager::mainMenuButtons.emplace_back(button);
        // A repeated setup drops its earlier listener first, so one click does not run the handler
        // twice.
        if (clickListener_) button->onClick.RemoveListener(clickListener_);
        const engine::Ref<PlayWidget> self(this);
        clickListener_ = button->onClick.AddListener([self] {
            if (PlayWidget* widget = self.get()) widget->OnClick();
        });
    }
    SetText("menu_play");
}

void PlayWidget::StandIn(bool standIn) {
    UIManager* ui = UIManager::Instance();
    auto* list = ui ? ui->GetScreen<ScreenLocationList>() : nullptr;
    if (!list) return;
    if (standIn)
        list->HidePlayButton();
    else if (list->Shown())
        list->ShowPlayButton();
}

void PlayWidget::Show(Action onComplete) {
    // A press that started a level left the button disabled, so each showing enables it again.
    if (engine::Button* button = _playButton.get()) button->SetInteractable(true);
    Screen::Show(std::move(onComplete));
    StandIn(true);
}

void PlayWidget::ShowInstant() {
    if (engine::Button* button = _playButton.get()) button->SetInteractable(true);
    Screen::ShowInstant();
    StandIn(true);
}

void PlayWidget::Hide(Action onComplete) {
    const engine::Ref<PlayWidget> self(this);
    Screen::Hide([self, onComplete = std::move(onComplete)] {
        // Checked when the hide finishes: if the widget has been shown again by then, the list's
        // button must stay hidden.
        if (self && !self->Shown()) StandIn(false);
        if (onComplete) onComplete();
    });
}

void PlayWidget::HideInstant() {
    Screen::HideInstant();
    StandIn(false);
}

void PlayWidget::SetText(const char* key) {
    if (engine::Text* text = _playText.get()) text->SetText(engine::Localisation::GetTranslation(key));
}

void PlayWidget::SwitchToQuestReward(Action onClick) {
    onCollectResult = std::move(onClick);
    state = PlayWidgetState::QUEST_REWARD;
    SetText("menu_get_reward");
}

void PlayWidget::OnClick() {
    UIManager* ui = UIManager::Instance();
    if (!ui->inputAllowed) return;
    if (state == PlayWidgetState::QUEST_REWARD) {
        // Cleared before the call: the reward may well switch the widget again.
        Action pay = std::move(onCollectResult);
        onCollectResult = {};
        state = PlayWidgetState::PLAY;
        SetText("menu_play");
        if (pay) pay();
        return;
    }
    // A refused start leaves the menu unlocked and the music unchanged, so the player can press
    // again.
    if (!StartLevel()) return;
    UIManager::LockMainMenuButtons(_playButton.get());
    ui->HideFade();
    if (engine::Button* button = _playButton.get()) button->SetInteractable(false);
    engine::AudioManager::ChangePlaylistByName("game");
}

bool PlayWidget::StartLevel() {
    Runtime* runtime = Runtime::Instance();
    if (auto* list = UIManager::Instance()->GetScreen<ScreenLocationList>()) {
        // The check reports nothing back here, so success is read from the runtime's level flag
        // afterwards.
        list->CheckAndPlay(list->selectedChild, false);
        return runtime && runtime->hasLevelStarted;
    }
    // Without a list there is no check to pass, and only a missing runtime stops the start.
    if (!runtime) return false;
    runtime->Play();
    return true;
}

}  // namespace Orvik::UI
