/*
 * Decides at set-up whether the pause button exists for the player, then at each press whether
 * pausing is allowed at that moment. The press checks run from the UI manager to the hero and his
 * abilities, and the first that fails drops the press without a message.
 */
#include "game/ui/hud/screen_top_hud.h"

#include <algorithm>

#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/save/inventory.h"
#include "game/ui/hud/popup_pause.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void ScreenTopHUD::InitializeScreen() {
    screenType = ScreenType::GAME_TOP_HUD;
    engine::Button* button = pauseButton.get();
    if (!button) return;
    if (Inventory::Instance()->ftueState.Value() == Inventory::FTUEState::FIRST_SESSION) {
        button->gameObject()->SetActive(false);
        // Leaving here also skips the listener, so switching the object on later would not give it
        // this handler.
        return;
    }
    const engine::Ref<ScreenTopHUD> self(this);
    button->onClick.AddListener([self] {
        if (ScreenTopHUD* screen = self.get()) screen->OnPause();
    });
}

void ScreenTopHUD::OnPause() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    // Without a location or hero these checks are skipped and the popup still opens.
    if (Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr) {
        if (hero->IsDead()) return;
        const auto& abilities = hero->Abilities();
        if (std::any_of(abilities.begin(), abilities.end(), [](const auto& a) { return a && a->Busy; }))
            return;
    }
    manager->ShowPopup<PopupPause>();
}

}  // namespace Orvik::UI
