#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/combat/i_flying_body.h"

namespace Orvik::RuntimeFlow {

// A special object the tornado brings in from the side of the screen: it orbits with the lifted
// bodies, and once dropped and no longer flying mostly in depth it falls as a rigid body and goes
// three seconds later.
class AbilityTornadoSpecialObject : public engine::Behaviour, public IFlyingBody {
public:
    void Reflect(engine::Fields& f) { f("rigidbody", rigidbody); }

    void Fly(AbilityTornado* tornado, engine::Vector3 center, float risingTime,
             FlyingBodyTrajectory data) override;
    void DropBody() override;

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::RoutineHandle FlyingRoutine;
    engine::Vector3 flyVelocity{0, 0, 0};
    engine::Vector3 rotationVelocity{0, 0, 0};  // degrees per second about its own axes

    // Seconds from the release to the object's end.
    static constexpr float kLifeAfterRelease = 3;
    // The release waits while the flight's depth share is above this.
    static constexpr float kDepthShare = 0.6f;

private:
    engine::Routine FlyingBodyRoutine(engine::Vector3 center, float risingTime, FlyingBodyTrajectory data);
    engine::Routine Release();
    void Step(const FlyingBodyTrajectory& data, engine::Vector3 center, engine::Vector3 rotation, float delta,
              float heightDelta);
};

}  // namespace Orvik::RuntimeFlow
