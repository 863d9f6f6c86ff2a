#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace Orvik::RuntimeFlow {

// The wave that the finisher-wave ability sends along the street. It holds nothing yet: enemies
// name it in their immunities, and the ability gives it its run.
class AbilityFinisherWaveWave : public engine::Behaviour {
public:
    void Reflect(engine::Fields&) {}
};

}  // namespace Orvik::RuntimeFlow
