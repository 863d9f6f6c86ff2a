/*
 * Keeps a joint's settings and signs the joint on and off with the physics world as it is enabled
 * and disabled. A setter stores its value and calls Changed, which remakes the constraint while
 * the joint is registered.
 */
#include "engine/physics/joint.h"

#include "engine/assets/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using detail::PhysicsWorld;

Joint::Joint() = default;

Joint::~Joint() {
    // A world that goes first clears registered_, so a joint outliving it has nothing to undo.
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Joint::Reflect(Fields& f) {
    f("connectedBody", connectedBody_);
    f("anchor", anchor_);
    f("axis", axis_);
    f("enableCollision", enableCollision_);
}

void Joint::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}
void Joint::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Joint::Changed() {
    if (registered_)
        if (auto* w = PhysicsWorld::Find()) w->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed();
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    Changed();
}

void Joint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

}  // namespace engine
