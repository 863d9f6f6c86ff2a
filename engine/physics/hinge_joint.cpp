#include "engine/physics/hinge_joint.h"

#include "engine/assets/fields.h"
#include "engine/physics/physics_world.h"

namespace engine {

void HingeJoint::Reflect(Fields& f) {
    Joint::Reflect(f);
    f("useLimits", useLimits_);
    f("minLimit", min_);
    f("maxLimit", max_);
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    min_ = minDegrees;
    max_ = maxDegrees;
    Changed();
}

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) const {
    // Bullet hinges about the frame's z axis; turn the frames so that z is the joint axis.
    const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto joint = std::make_unique<btHingeConstraint>(a, b, frameA * zToX, frameB * zToX);
    if (useLimits_) joint->setLimit(glm::radians(min_), glm::radians(max_));
    return joint;
}

}  // namespace engine
