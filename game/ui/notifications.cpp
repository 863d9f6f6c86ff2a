#include "game/ui/notifications.h"

#include "engine/core/game_object.h"

void Notifications::ShowWave(const std::string& what) {
    lastWave = what;
    if (engine::Text* text = abilityDescription.get()) {
        text->SetText(what);
        text->gameObject()->SetActive(true);
    }
}
