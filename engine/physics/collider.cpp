#include "engine/physics/collider.h"

#include "engine/core/core.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::PhysicsWorld;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->proxy.collider = this;
}

Collider::~Collider() {
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}
void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject()) detail::Core::Get().UpdateEnabled(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->registered ? state_->home : nullptr;
}

Vector3 Collider::worldCenter() const {
    return transform()->TransformPoint(LocalCenter());
}
Quaternion Collider::worldRotation() const {
    return transform()->rotation();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    const Vector3 center = worldCenter();
    const Quaternion rot = worldRotation();
    return center + rot * detail::ClosestPointLocal(Shape(), glm::inverse(rot) * (position - center));
}

}  // namespace engine
