/*
 * Sets the translated question and wires both buttons to Choose, which differ only in the value
 * they pass.
 */
#include "game/ui/hud/popup_really_exit.h"

#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PopupReallyExit::InitializeScreen() {
    screenType = ScreenType::POPUP_REALLY_EXIT;
    if (engine::Text* question = text.get())
        question->SetText(TranslatedLines("popup_pause_exit_description"));
    // Tested at each click, so a button that outlives the popup does nothing.
    const engine::Ref<PopupReallyExit> self(this);
    if (engine::Button* button = exit.get())
        button->onClick.AddListener([self] {
            if (PopupReallyExit* popup = self.get()) popup->Choose(true);
        });
    if (engine::Button* button = stay.get())
        button->onClick.AddListener([self] {
            if (PopupReallyExit* popup = self.get()) popup->Choose(false);
        });
}

void PopupReallyExit::Choose(bool leave) {
    // The answer is given before the popup is hidden, so closing never precedes the choice.
    Answer(leave);
    UIManager::Instance()->HidePopup(ScreenType::POPUP_REALLY_EXIT);
}

}  // namespace Orvik::UI
