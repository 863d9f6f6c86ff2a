#pragma once

namespace Orvik::RuntimeFlow {

// For the run's account: the hero's punches that reached an enemy, and the hits that reached the
// hero (god mode drops a hit before it counts). They count from the start of the program; a
// reader takes the difference over the span it reports.
struct BlowCounts {
    static inline int landed = 0;
    static inline int taken = 0;
};

}  // namespace Orvik::RuntimeFlow
