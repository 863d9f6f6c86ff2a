/*
 * Forwards the calls of one screen to another screen and then runs the base class's own version on
 * itself, so both follow the same show and hide sequence. The completion callback travels with the
 * forwarded call alone, and without an inner screen it is called here instead.
 */
#include "game/meta/fake_screen_skins.h"

#include <utility>

#include "game/meta/new_screen_skins.h"

namespace Orvik::UI {

void FakeScreenSkins::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_oldSkinsScreen", _oldSkinsScreen);
    f("_newSkinsScreen", _newSkinsScreen);
}

bool FakeScreenSkins::Notification() {
    return NewScreenSkins::_notification;
}

void FakeScreenSkins::InitializeScreen() {
    screenType = ScreenType::SCREEN_SKINS;
    if (Screen* old = _oldSkinsScreen.get()) old->gameObject()->SetActive(false);
    if (NewScreenSkins* screen = _newSkinsScreen.get()) screen->InitializeScreen();
}

void FakeScreenSkins::Show(Action onComplete) {
    // The callback is moved into the inner call and left out of the base call below, so it isn't
    // handed over twice. Without an inner screen it runs at once, before the base Show.
    if (NewScreenSkins* screen = _newSkinsScreen.get())
        screen->Show(std::move(onComplete));
    else if (onComplete)
        onComplete();
    Screen::Show();
}

void FakeScreenSkins::ShowInstant() {
    if (NewScreenSkins* screen = _newSkinsScreen.get()) screen->ShowInstant();
    Screen::ShowInstant();
}

void FakeScreenSkins::Hide(Action onComplete) {
    // Same rule as in Show: whoever waits on the callback still gets it when no inner screen is
    // set.
    if (NewScreenSkins* screen = _newSkinsScreen.get())
        screen->Hide(std::move(onComplete));
    else if (onComplete)
        onComplete();
    Screen::Hide();
}

void FakeScreenSkins::HideInstant() {
    if (NewScreenSkins* screen = _newSkinsScreen.get()) screen->HideInstant();
    Screen::HideInstant();
}

}  // namespace Orvik::UI
