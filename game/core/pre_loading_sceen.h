#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Orvik::Loading {

// The first scene's only work: let seven frames end (the platform settles its first frames) and
// then load "Loading" alone.
class PreLoadingSceen : public engine::Behaviour {
public:
    static constexpr int kLoggedFrames = 6;

    void Start() override;

private:
    engine::Routine Preload();
};

}  // namespace Orvik::Loading
