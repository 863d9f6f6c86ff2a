#include "game/services/purchasing/weekend_offer_button.h"

#include <cstdint>

#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void WeekendOfferButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("btn", btn);
    f("counter", counter);
    f("notification", notification);
    f("root", root);
}

void WeekendOfferButton::InitializeScreen() {
    screenType = ScreenType::WIDGET_WEEKEND_OFFER_BTN;
    engine::Button* button = btn.get();
    if (!button) return;
    UIManager::mainMenuButtons.push_back(btn);
    const engine::Ref<WeekendOfferButton> self(this);
    button->onClick.AddListener([self] {
        if (WeekendOfferButton* widget = self.get()) widget->OnClick();
    });
}

void WeekendOfferButton::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    ShowBtn();
}

void WeekendOfferButton::ShowInstant() {
    Screen::ShowInstant();
    ShowBtn();
}

void WeekendOfferButton::Hide(Action onComplete) {
    if (gameObject()->activeSelf()) {
        Screen::Hide(std::move(onComplete));
        return;
    }
    if (onComplete) onComplete();
}

void WeekendOfferButton::HideInstant() {
    if (gameObject()->activeSelf()) Screen::HideInstant();
}

void WeekendOfferButton::ShowBtn() {
    Inventory& save = *Inventory::Instance();
    const auto& status = save.weekendOfferStatus.Value();
    StopRoutine(countdown_);
    const bool on = save.ABGroupSprint20.Value() == 1 && status.Available();
    if (engine::GameObject* visible = root.get()) visible->SetActive(on);
    if (!on) return;
    if (engine::GameObject* badge = notification.get()) badge->SetActive(!status.AnyOfferTaken());
    if (gameObject()->activeInHierarchy()) countdown_ = StartRoutine(Countdown());
}

engine::Routine WeekendOfferButton::Countdown() {
    while (gameObject()->activeInHierarchy()) {
        const int64_t remaining = Inventory::Instance()->weekendOfferStatus.Value().GetRemainingTime();
        if (remaining <= 0) {
            Hide();
            co_return;
        }
        if (engine::Text* label = counter.get()) label->SetText(TimeManager::TimeToString(remaining));
        // Not co_await (cond ? a : b): g++ 12 frees that awaiter twice.
        if (remaining > 3600)
            co_await engine::Seconds(60);
        else
            co_await engine::Seconds(1);
    }
}

void WeekendOfferButton::OnClick() {
    UIManager::Instance()->GoToComposition(Composition::WEEKEND_OFFER);
}

}  // namespace Orvik::UI
