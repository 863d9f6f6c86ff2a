/*
 * Wires the ok button to hide the popup through the UI manager by its screen type; no answer is
 * given.
 */
#include "game/ui/popup_no_internet.h"

#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PopupNoInternet::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("ok", ok);
}

void PopupNoInternet::InitializeScreen() {
    screenType = ScreenType::POPUP_NO_INTERNET;
    if (engine::Button* button = ok.get())
        button->onClick.AddListener([] { UIManager::Instance()->HidePopup(ScreenType::POPUP_NO_INTERNET); });
}

}  // namespace Orvik::UI
