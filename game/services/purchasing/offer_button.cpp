/*
 * Runs the shared part of a main-menu offer button: the tap, the shows and hides, and one
 * countdown at a time. Both shows end in the subclass's ShowBtn, which answers with StartCountdown
 * or HideBtn.
 */
#include "game/services/purchasing/offer_button.h"

#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void OfferButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("btn", btn);
    f("counter", counter);
    f("root", root);
}

void OfferButton::InitializeScreen() {
    engine::Button* button = btn.get();
    if (!button) return;
    UIManager::mainMenuButtons.push_back(btn);
    // The listener keeps a Ref and not this, so a tap after the widget is gone finds null and does
    // nothing.
    const engine::Ref<OfferButton> self(this);
    button->onClick.AddListener([self] {
        if (OfferButton* widget = self.get()) widget->OnClick();
    });
}

void OfferButton::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    ShowBtn();
}

void OfferButton::ShowInstant() {
    Screen::ShowInstant();
    ShowBtn();
}

void OfferButton::Hide(Action onComplete) {
    if (gameObject()->activeSelf()) {
        Screen::Hide(std::move(onComplete));
        return;
    }
    // An inactive object has nothing to hide, yet a caller that waits for the callback must still
    // go on.
    if (onComplete) onComplete();
}

void OfferButton::HideInstant() {
    if (gameObject()->activeSelf()) Screen::HideInstant();
}

void OfferButton::StartCountdown(engine::Routine countdown) {
    if (engine::GameObject* visible = root.get()) visible->SetActive(true);
    // The old routine is stopped first, or two would run at once after a repeated show.
    StopRoutine(countdown_);
    if (gameObject()->activeInHierarchy()) countdown_ = StartRoutine(std::move(countdown));
}

void OfferButton::HideBtn() {
    StopRoutine(countdown_);
    if (engine::GameObject* visible = root.get()) visible->SetActive(false);
}

}  // namespace Orvik::UI
