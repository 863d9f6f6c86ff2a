/*
 * Turns the two buttons of the popup into its answer, true for continueFromSave and false for
 * startAgain, and leaves the hiding to whoever receives it.
 */
#include "game/ui/popup_continue.h"

namespace Orvik::UI {

void PopupContinue::Reflect(engine::Fields& f) {
    PopupBackdrop<bool>::Reflect(f);
    f("continueFromSave", continueFromSave);
    f("startAgain", startAgain);
}

void PopupContinue::InitializeScreen() {
    // The listeners hold a reference and test it, so a click after the popup is gone does nothing.
    const engine::Ref<PopupContinue> self(this);
    screenType = ScreenType::POPUP_CONTINUE;
    if (engine::Button* button = continueFromSave.get())
        button->onClick.AddListener([self] {
            if (auto* popup = self.get()) popup->Answer(true);
        });
    if (engine::Button* button = startAgain.get())
        button->onClick.AddListener([self] {
            if (auto* popup = self.get()) popup->Answer(false);
        });
}

}  // namespace Orvik::UI
