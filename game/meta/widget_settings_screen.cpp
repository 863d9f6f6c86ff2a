/*
 * Connects the settings panel's controls to the saved audio status, the shop and the UI manager.
 * InitializeScreen copies the saved flags into the switches and then subscribes to them; from
 * there each change goes straight into the inventory, is saved, and is answered with a click
 * sound.
 */
#include "game/meta/widget_settings_screen.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "game/save/inventory.h"
#include "game/services/shop_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/slide_toggle.h"

namespace Orvik::UI {

void WidgetSettingsScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_restoreBtn", _restoreBtn);
    f("_privacyBtn", _privacyBtn);
    f("_backBtn", _backBtn);
    f("_musicControl", _musicControl);
    f("_soundControl", _soundControl);
    f("_musicToggle", _musicToggle);
    f("_soundToggle", _soundToggle);
    f("privacyPolicyUrl", privacyPolicyUrl);
    // InitializeScreen adds no listener to _privacyBtn; the method is offered by this name
    // instead, so renaming the string breaks whatever refers to it.
    f.Method("GoToPrivacyPolicyUrl", &WidgetSettingsScreen::GoToPrivacyPolicyUrl);
}

void WidgetSettingsScreen::InitializeScreen() {
    screenType = ScreenType::WIDGET_SETTINGS_SCREEN;
    if (engine::Button* back = _backBtn.get())
        back->onClick.AddListener([] {
            // Opening the settings from the menu locked its buttons, so they must be unlocked on
            // the way back.
            UIManager::UnlockMainMenuButtons();
            UIManager::Instance()->GoToComposition(Composition::META_MAIN);
        });
    if (engine::Button* restore = _restoreBtn.get())
        restore->onClick.AddListener([] { Orvik::Purchasing::ShopManager::Instance()->RestorePurchases(); });

    const engine::Ref<WidgetSettingsScreen> self(this);
    const Inventory::AudioStatus& status = Inventory::Instance()->audioStatus.Value();
    if (SlideToggle* music = _musicToggle.get()) {
        // The save stores "muted" and the switch shows "on", so the value is inverted here and
        // again in the handler. It is set before subscribing, so this first value does not reach
        // the handler as a change.
        music->isOn = !status.isMusicMuted;
        musicChanged_ = music->onValueChanged.Subscribe([self](const bool& on) {
            Inventory& inventory = *Inventory::Instance();
            inventory.audioStatus.Value().isMusicMuted = !on;
            inventory.audioStatus.Save();
            // Only the sound needs the screen; the choice is already saved if the screen is gone.
            if (WidgetSettingsScreen* screen = self.get()) screen->PlayClickSound();
        });
    }
    if (SlideToggle* sound = _soundToggle.get()) {
        sound->isOn = !status.isSoundMuted;
        soundChanged_ = sound->onValueChanged.Subscribe([self](const bool& on) {
            Inventory& inventory = *Inventory::Instance();
            inventory.audioStatus.Value().isSoundMuted = !on;
            inventory.audioStatus.Save();
            if (WidgetSettingsScreen* screen = self.get()) screen->PlayClickSound();
        });
    }

    if (engine::GameObject* row = _musicControl.get()) row->SetActive(true);
    if (engine::GameObject* row = _soundControl.get()) row->SetActive(true);
    if (engine::Button* restore = _restoreBtn.get()) restore->gameObject()->SetActive(false);
}

void WidgetSettingsScreen::GoToPrivacyPolicyUrl() {
    engine::Application::OpenURL(privacyPolicyUrl);
}

void WidgetSettingsScreen::PlayClickSound() {
    // Flipping switches quickly gives one click at a time, not a pile of them.
    if (engine::AudioManager::IsSoundGroupPlaying("click")) return;
    engine::AudioManager::PlaySound("click");
}

}  // namespace Orvik::UI
