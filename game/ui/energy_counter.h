#pragma once

#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/counter.h"

namespace Orvik::UI {

// The player's energy out of the maximum in the lobby. While it is active and the energy is below
// the maximum it counts down to the next point and grants every whole period gone by since the
// last one, hidden time included: this is what refills energy while the game runs (time spent
// outside the game is refilled at start). It does not stack with the other counters.
class EnergyCounter : public Counter {
public:
    void Reflect(engine::Fields& f);

    void Start() override;
    void Update() override;

    engine::Ref<engine::Text> refreshCounter;  // the countdown to the next point
    int currentValue = 0;                      // the energy shown
    int64_t lastSeconds = 0;                   // the Unix second of the last countdown refresh

private:
    void Refresh(int energy);

    engine::Subscription energyChanged_;
};

}  // namespace Orvik::UI
