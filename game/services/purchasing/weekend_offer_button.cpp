/*
 * Shows the weekend offer's menu button with a running countdown. ShowBtn checks the A/B group and
 * the saved status, then hides the button or sets the badge and starts Countdown, which rewrites
 * counter until the time is up and then hides.
 */
#include "game/services/purchasing/weekend_offer_button.h"

#include <cstdint>

#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void WeekendOfferButton::InitializeScreen() {
    screenType = ScreenType::WIDGET_WEEKEND_OFFER_BTN;
    OfferButton::InitializeScreen();
}

void WeekendOfferButton::ShowBtn() {
    Inventory& save = *Inventory::Instance();
    const auto& status = save.weekendOfferStatus.Value();
    if (save.ABGroupSprint20.Value() != 1 || !status.Available()) {
        HideBtn();
        return;
    }
    if (engine::GameObject* badge = notification.get()) badge->SetActive(!status.AnyOfferTaken());
    StartCountdown(Countdown());
}

engine::Routine WeekendOfferButton::Countdown() {
    while (gameObject()->activeInHierarchy()) {
        // The time left is read from the status on each round, so the label does not drift with
        // the waits. At 3601 seconds it waits a minute and next shows about 3541, then changes
        // each second.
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
