#pragma once

#include "engine/physics/joint.h"

namespace engine {

// Turns about `axis` only; with limits, between min and max degrees from the rest pose.
class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    float minLimit() const { return min_; }
    float maxLimit() const { return max_; }
    void SetLimits(float minDegrees, float maxDegrees);
    void Reflect(Fields& f);  // the joint's, then useLimits, minLimit, maxLimit

protected:
    std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) const override;

private:
    bool useLimits_ = false;
    float min_ = 0.0f;
    float max_ = 0.0f;
};

}  // namespace engine
