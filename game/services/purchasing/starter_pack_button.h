#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "game/services/purchasing/offer_button.h"

namespace Orvik::UI {

// The main menu's starter-pack button. On every show it decides whether the offer is on: from
// the level gate on, until the pack is bought, a first window from its first appearance, then,
// after a later login, a last-chance window, then off for good. It writes the saved window ends
// and reports each change of the offer's status. A tap opens the bundle offer. Its counter is the
// look's own: nothing is written there.
class StarterPackButton : public OfferButton {
public:
    void Reflect(engine::Fields& f) { OfferButton::Reflect(f); }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_OFFER_BTN; }
    void InitializeScreen() override;
    void ShowBtn() override;
    void OnClick() override;

private:
    engine::Routine Countdown();
};

}  // namespace Orvik::UI
