#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's weekend-offer button, for A/B group 1 while the offer is available: a
// countdown to Monday 00:00 and a badge until something of this weekend's offer is taken. A tap
// opens the offer.
class WeekendOfferButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_WEEKEND_OFFER_BTN; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    // Only when the object is active; otherwise the callback at once.
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // The group and availability gate, the badge and a fresh countdown; root shows exactly while
    // the offer is on.
    void ShowBtn();
    void OnClick();

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::GameObject> root;  // the visible part

private:
    engine::Routine Countdown();

    engine::RoutineHandle countdown_;
};

}  // namespace Orvik::UI
