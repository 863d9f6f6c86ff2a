#pragma once

#include "game/ui/screen.h"

namespace Orvik::UI {

// The story quests beside the hero. So far only the lock the menu's tutorial steps hold while they
// keep this screen hidden; the queue, bubbles and rewards come with the quests.
class ScreenQuests : public Screen {
public:
    // Set while a tutorial step of the main menu holds the screen hidden. Not saved: the menu is
    // rebuilt after every level.
    bool lockForFTUE = false;

    // A locked screen stays hidden; the callback still runs, so a caller's chain goes on.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
};

}  // namespace Orvik::UI
