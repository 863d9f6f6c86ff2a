#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace Orvik::RuntimeFlow {

// The hero's super-punch meter, a component on the hero's object that the hero finds each time
// it is enabled. Its filling, draining and firing join with the meter's own work.
class SuperPunchMeter : public engine::Behaviour {
public:
    void Reflect(engine::Fields&) {}
};

}  // namespace Orvik::RuntimeFlow
