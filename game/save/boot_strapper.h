#pragma once

#include "engine/core/component.h"

namespace meta {

// The boot component: when it is created it sets the frame rate and replays the energy refill for
// the time the game was closed.
class BootStrapper : public engine::Behaviour {
public:
    void Awake() override;

    // One energy per whole refill period since the last reference time, up to the cap; the part
    // of a period left over carries into the countdown of the next unit (the reference becomes
    // now once energy is full). A refill period of 0 or less refills nothing.
    static void ReplayEnergy();
};

}  // namespace meta
