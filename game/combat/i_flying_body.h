#pragma once

#include "engine/math/vector.h"

class FlyingBodyTrajectory;

namespace Orvik::RuntimeFlow {

class AbilityTornado;

// Whatever the tornado superpower can lift and drop; the tornado is the only caller.
class IFlyingBody {
public:
    virtual ~IFlyingBody() = default;

    // Caught by the tornado centred at `center`: rises over `risingTime` seconds, then follows the
    // orbit `data` (the body's own) until dropped.
    virtual void Fly(AbilityTornado* tornado, engine::Vector3 center, float risingTime,
                     FlyingBodyTrajectory data) = 0;
    // Released: the body falls.
    virtual void DropBody() = 0;
};

}  // namespace Orvik::RuntimeFlow
