#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;

namespace engine {

class Fields;
class Rigidbody;

namespace detail {
class PhysicsWorld;
}

// Ties the Rigidbody on its object to `connectedBody` (or to the world when there is none) at
// `anchor`, in the object's frame. The rest pose is the pose both bodies have when the joint is
// made (at enable, or when either body is rebuilt). Connected bodies do not collide unless
// `enableCollision`.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // The joint's main axis in the object's frame (the hinge axis, the twist axis).
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f);  // connectedBody, anchor, axis, enableCollision

protected:
    Joint();
    void Changed();
    // A constraint between frames given in each body's mass-centre frame; each frame's x axis is
    // the joint axis, its z axis the secondary axis.
    virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) const = 0;
    // The secondary axis in the object's frame.
    virtual Vector3 SecondaryAxis() const { return Vector3(0, 1, 0); }

private:
    friend class detail::PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0, 0, 0};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;
    bool registered_ = false;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
};

}  // namespace engine
