/*
 * Turns twist and swing settings into a Bullet cone-twist constraint. The setters store degrees as
 * given and call Changed; Make later drops the signs and converts to radians.
 */
#include "engine/physics/character_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/physics/physics_world.h"

namespace engine {

void CharacterJoint::Reflect(Fields& f) {
    Joint::Reflect(f);
    f("swingAxis", swingAxis_);
    f("lowTwistLimit", lowTwistLimit_);
    f("highTwistLimit", highTwistLimit_);
    f("swing1Limit", swing1Limit_);
    f("swing2Limit", swing2Limit_);
}

// Make does not read this axis itself; the base class gets it through SecondaryAxis.
void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    swingAxis_ = axis;
    Changed();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    Changed();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Make(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const {
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    // Bullet twists about x and swings about z (swing 1) and y (swing 2): the frames are built so.
    const float twist = std::max(std::fabs(lowTwistLimit_), std::fabs(highTwistLimit_));
    // Bullet takes each limit as a span to either side of the centre, hence the absolute values.
    // With the defaults -20 and 70, twist is 70 degrees both ways.
    joint->setLimit(glm::radians(std::fabs(swing1Limit_)), glm::radians(std::fabs(swing2Limit_)),
                    glm::radians(twist));
    return joint;
}

}  // namespace engine
