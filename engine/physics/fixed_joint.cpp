/*
 * Builds Bullet's fixed constraint, which locks the two bodies together, from the joint frames
 * that the physics world works out in BuildJoint.
 */
#include "engine/physics/fixed_joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/physics/physics_world.h"

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace engine
