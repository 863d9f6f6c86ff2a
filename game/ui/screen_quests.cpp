#include "game/ui/screen_quests.h"

namespace Orvik::UI {

void ScreenQuests::Show(Action onComplete) {
    if (lockForFTUE) {
        if (onComplete) onComplete();
        return;
    }
    Screen::Show(std::move(onComplete));
}

void ScreenQuests::ShowInstant() {
    if (lockForFTUE) return;
    Screen::ShowInstant();
}

}  // namespace Orvik::UI
