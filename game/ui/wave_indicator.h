#pragma once

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The HUD's enemies-left counter: shown for each wave, hidden between waves and while the revive
// offer is open. ShowIndicator and HideIndicator are its own show and hide, apart from the
// screen's animated pair (a Show() without arguments would be ambiguous with it).
class WaveIndicator : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("enemyCounter", enemyCounter);
    }

    void InitializeScreen() override;
    void OnEnable() override;
    void OnDisable() override;

    // Scales in from 0 over 0.3 s of game time and shows the enemies left.
    void ShowIndicator();
    // Scales out over 0.2 s of real time; the canvas goes off at the end.
    void HideIndicator();
    void Refresh();

    engine::Ref<engine::Text> enemyCounter;

private:
    engine::Subscription killed_;
};

}  // namespace Orvik::UI
