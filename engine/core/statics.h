#pragma once

#include <functional>

namespace engine {

// Static game state registers how to reset itself. The resets run only when an Application is
// torn down (between tests), never on a scene load: statics that survive reloads are behaviour.
class Statics {
public:
    static void OnReset(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset from a static initialiser or a first use:
//   static engine::StaticReset reset{[] { counter = 0; }};
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::OnReset(std::move(reset)); }
};

}  // namespace engine
