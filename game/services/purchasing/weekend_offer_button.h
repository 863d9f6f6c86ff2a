#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/purchasing/offer_button.h"

namespace Orvik::UI {

// The main menu's weekend-offer button, for A/B group 1 while the offer is available: a
// countdown to Monday 00:00 and a badge until something of this weekend's offer is taken. A tap
// opens the offer.
class WeekendOfferButton : public OfferButton {
public:
    void Reflect(engine::Fields& f) {
        OfferButton::Reflect(f);
        f("notification", notification);
    }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_WEEKEND_OFFER_BTN; }
    void InitializeScreen() override;
    // The group and availability gate, the badge and a fresh countdown.
    void ShowBtn() override;
    void OnClick() override;

    engine::Ref<engine::GameObject> notification;

private:
    engine::Routine Countdown();
};

}  // namespace Orvik::UI
