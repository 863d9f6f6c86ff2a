#pragma once

#include "engine/physics/joint.h"

namespace engine {

// Holds the two bodies in their rest pose.
class FixedJoint : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                            const btTransform& frameB) const override;
};

}  // namespace engine
