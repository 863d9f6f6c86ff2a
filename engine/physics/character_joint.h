#pragma once

#include "engine/physics/joint.h"

namespace engine {

// A ragdoll joint: twist about `axis`, swing within a cone about `swingAxis` and the axis
// perpendicular to both. Limits in degrees; the twist range is symmetric, its larger side.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& axis);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void SetSwingLimits(float swing1, float swing2);
    // the joint's, then swingAxis, lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit
    void Reflect(Fields& f);

protected:
    std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) const override;
    Vector3 SecondaryAxis() const override { return swingAxis_; }

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

}  // namespace engine
