#pragma once

#include "engine/assets/fields.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The weekend offer. So far only what the hero base needs of it: the mark that the base opened it.
class WeekendOfferScreen : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("openedFromLab", openedFromLab);
    }

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_WEEKEND_OFFER; }
    void InitializeScreen() override { screenType = ScreenType::SCREEN_WEEKEND_OFFER; }

    // Set by the hero base's buttons when they open the offer; Back returns there then.
    bool openedFromLab = false;
};

}  // namespace Orvik::UI
