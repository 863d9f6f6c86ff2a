/*
 * Wraps a Bullet body, held in state_, as a component. OnEnable registers it with the physics
 * world, and OnDisable or the destructor takes it out. Setters store their value in a field, and
 * some also pass it on through Changed, ApplyFactors or a direct Bullet call. Forces and kinematic
 * move targets gather in state_ until the next step. Pose reads pick the transform or Bullet by
 * the registered and parked flags, and convert between Bullet's origin, the mass centre, and the
 * object's pivot.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {
// Guards the setters and force methods: one NaN or infinite component would spread through later
// sums and products, so such vectors are dropped whole.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
    // This raw back pointer stays valid as long as the state does, since the unique_ptr member and
    // the declared destructor leave the class without copy or move.
    state_->proxy.body = this;
}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still registered, so that the world does not keep a dangling
    // pointer. Find can return null, hence the check.
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Rigidbody::Reflect(Fields& f) {
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("useGravity", useGravity_);
    f("isKinematic", isKinematic_);
    f("constraints", constraints_);
    f("maxAngularVelocity", maxAngularVelocity_);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}
void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Rigidbody::Changed() {
    // An unregistered body only keeps the new value in its field.
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    // SetMass(0) stores 1e-7, which keeps the impulse division by mass_ in AddForce away from
    // zero.
    mass_ = std::max(mass, 1e-7f);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (std::isfinite(drag)) drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (std::isfinite(drag)) angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // Bullet keeps gravity per body, so switching it off means giving this body a zero vector.
    // Switching it on also wakes the body, as a sleeping one would not start to fall.
    if (auto* w = PhysicsWorld::Find()) state_->body->setGravity(use ? ToBt(w->gravity) : btVector3(0, 0, 0));
    if (use) state_->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyFactors();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Clears all three rotation bits before setting them again, leaving position bits alone: 18
    // (position X, rotation X) becomes 2 when thawed and 114 when frozen.
    int c = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (freeze) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(c));
}

void Rigidbody::ApplyFactors() {
    // A frozen axis gets factor 0 and a free one 1. With only FreezePositionY set, linear is (1,
    // 0, 1).
    auto keep = [this](RigidbodyConstraints f) { return HasFlag(constraints_, f) ? 0.0f : 1.0f; };
    const btVector3 linear(keep(RigidbodyConstraints::FreezePositionX),
                           keep(RigidbodyConstraints::FreezePositionY),
                           keep(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(keep(RigidbodyConstraints::FreezeRotationX),
                            keep(RigidbodyConstraints::FreezeRotationY),
                            keep(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& body = *state_->body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors limit later pushes but leave present motion alone, so the velocities are masked
    // too: (3, -2, 1) with Y frozen becomes (3, 0, 1).
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    if (std::isfinite(value)) maxAngularVelocity_ = std::max(value, 0.0f);
}

Vector3 Rigidbody::velocity() const {
    return FromBt(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    btRigidBody& body = *state_->body;
    // Masking by the linear factor keeps a direct velocity write from moving the body along a
    // frozen axis.
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    if (v != Vector3(0)) body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return;
    btRigidBody& body = *state_->body;
    btVector3 v = ToBt(w) * body.getAngularFactor();
    const btScalar len = v.length();
    // Shortens the vector without turning it: a limit of 7 and a length of 14 scale it by 0.5.
    // Frozen axes are masked first, so they do not use up part of the limit.
    if (len > maxAngularVelocity_ && len > 0) v *= maxAngularVelocity_ / len;
    body.setAngularVelocity(v);
    if (w != Vector3(0)) body.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the spin's share, angular velocity × offset from the mass centre. At 1 rad/s about Z, a
    // point 1 unit along X gains (0, 1, 0).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// A parked kinematic body is where its object is, not where Bullet has it.
Vector3 Rigidbody::position() const {
    if (!state_->registered || state_->parked) return transform()->position();
    const btTransform& pose = state_->body->getWorldTransform();
    // Bullet's origin is the mass centre, so the rotated offset is taken off to reach the pivot.
    // Unrotated, with com (0, 1, 0) and origin (0, 5, 0), the pivot is (0, 4, 0).
    return FromBt(pose.getOrigin() - pose.getBasis() * state_->com);
}

Quaternion Rigidbody::rotation() const {
    if (!state_->registered || state_->parked) return transform()->rotation();
    return FromBt(state_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!Finite(p)) return;
    // The transform is written first, so the object moves even when there is no physics world to
    // tell.
    transform()->SetPosition(p);
    if (auto* w = PhysicsWorld::Find()) w->Teleport(*this);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(glm::normalize(q));
    if (auto* w = PhysicsWorld::Find()) w->Teleport(*this);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Finite(p)) return;
    if (!isKinematic_ || !state_->registered) {
        SetPosition(p);
        return;
    }
    // A target holds both position and rotation. The first move call fills the other half from the
    // current pose, and a later one leaves it alone, so MovePosition and MoveRotation combine in
    // either order.
    if (!state_->hasMoveTarget) state_->moveRotation = transform()->rotation();
    state_->hasMoveTarget = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!isKinematic_ || !state_->registered) {
        SetRotation(q);
        return;
    }
    if (!state_->hasMoveTarget) state_->movePosition = transform()->position();
    state_->hasMoveTarget = true;
    state_->moveRotation = glm::normalize(q);
}

Vector3 Rigidbody::centerOfMass() const {
    return FromBt(state_->com);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Before registration the pivot stands in for the mass centre. A parked body adds com rotated
    // but not scaled, because com is already in world units.
    if (!state_->registered) return transform()->position();
    if (state_->parked) return transform()->position() + transform()->rotation() * FromBt(state_->com);
    return FromBt(state_->body->getWorldTransform().getOrigin());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Pushes are only summed here, in one accumulator per kind, so several calls between steps add
    // up.
    if (isKinematic_ || !Finite(force)) return;
    detail::BodyState& st = *state_;
    switch (mode) {
        case ForceMode::Force:
            st.force += force;
            break;
        case ForceMode::Acceleration:
            st.acceleration += force;
            break;
        case ForceMode::Impulse:
            // Divides by the mass at the time of the call: an impulse of 10 on mass 2 adds 5 to
            // the velocity change.
            st.velocityChange += force / mass_;
            break;
        case ForceMode::VelocityChange:
            st.velocityChange += force;
            break;
    }
    if (force != Vector3(0)) st.body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Only the rotation is applied, so the object's scale does not change the strength of the
    // push.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !Finite(torque)) return;
    detail::BodyState& st = *state_;
    switch (mode) {
        case ForceMode::Force:
            st.torque += torque;
            break;
        case ForceMode::Acceleration:
            st.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // The world-space inverse inertia tensor plays the part of 1 / mass here, so the same
            // impulse can turn the body by different amounts about different axes.
            st.angularVelocityChange += FromBt(st.body->getInvInertiaTensorWorld() * ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            st.angularVelocityChange += torque;
            break;
    }
    if (torque != Vector3(0)) st.body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic_ || !Finite(force) || !Finite(position)) return;
    // The mass-free modes act like their mass-scaled counterparts at the point.
    Vector3 f = force;
    // Scaling by mass lets one vector serve both calls. With mass 2, a velocity change of 3
    // becomes an impulse of 6, which AddForce divides back to 3, while the torque gets the
    // matching impulse.
    if (mode == ForceMode::VelocityChange) {
        f *= mass_;
        mode = ForceMode::Impulse;
    } else if (mode == ForceMode::Acceleration) {
        f *= mass_;
        mode = ForceMode::Force;
    }
    AddForce(f, mode);
    AddTorque(glm::cross(position - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || !std::isfinite(explosionForce) || !Finite(explosionPosition)) return;
    const Vector3 center = worldCenterOfMass();
    const float distance = glm::length(center - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Distance is measured from the true explosion position, before the upward shift. At distance
    // 4 with radius 10 the falloff is 0.6, so a force of 500 pushes with 300.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 dir = center - (explosionPosition - Vector3(0, upwardsModifier, 0));
    // A centre almost on top of the shifted origin has no usable direction, and normalizing it
    // could divide by zero, so the push goes straight up.
    dir = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : Vector3(0, 1, 0);
    AddForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    // A body that Bullet merely marks as ready to sleep still counts as awake.
    return state_->registered && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Velocities are cleared first, so the body does not resume its old motion on waking. The
    // forced state call takes effect even where Bullet's ordinary setter would refuse a change.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!isKinematic_) state_->body->activate(true);
}

}  // namespace engine
