/*
 * Adds its button to the main menu's shared list and, on a click, locks that menu before asking
 * the UI manager for the settings composition.
 */
#include "game/meta/widget_settings_button.h"

#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void WidgetSettingsButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("btn", btn);
}

void WidgetSettingsButton::InitializeScreen() {
    engine::Button* button = btn.get();
    if (button) UIManager::mainMenuButtons.emplace_back(button);
    screenType = ScreenType::WIDGET_SETTINGS_BTN;
    if (!button) return;
    // The listener keeps a ref, not the raw pointer, to name the clicked button to the lock.
    const engine::Ref<engine::Button> self(button);
    button->onClick.AddListener([self] {
        UIManager::LockMainMenuButtons(self.get());
        UIManager::Instance()->GoToComposition(Composition::META_SETTINGS);
    });
}

}  // namespace Orvik::UI
