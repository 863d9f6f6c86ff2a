/*
 * Keeps an object's local placement and derives its world pose from the chain of parents. Setters
 * given world values convert them to local ones through the parent, store those and call Moved,
 * which marks this transform and its descendants stale. The next read of a stale pose refreshes
 * the ancestors it needs first, then caches the result. Inverse transforms use a cached inverse
 * matrix and fall back to undoing the chain step by step when no inverse exists.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/core/object_pool.h"

namespace engine {

namespace {
// Divides axis by axis; a zero divisor gives 0, so a flattened axis does not put infinities or NaN
// into positions and scales.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    auto d = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void* Transform::operator new(std::size_t size) {
    return detail::PoolOf<Transform>().Take(size);
}

void Transform::operator delete(void* p, std::size_t size) {
    detail::PoolOf<Transform>().Give(p, size);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent. Meeting this transform there means the link would close a
    // loop, and walks to the root such as root() would never end.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Transform: cannot make an object the child of itself or of its descendant");
            return;
        }
    // The world values and the scene must be read before the detach, while the old parent chain
    // still stands. The scene handle is passed on only when the object becomes a root.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const int sceneHandle = root()->gameObject()->sceneHandle_;

    auto& core = detail::Core::Get();
    auto owned = core.Detach(*gameObject());
    if (!owned) return;
    core.AttachTo(std::move(owned), parent, parent ? 0 : sceneHandle);
    if (worldPositionStays) {
        // These setters convert through parent_, so they have to run after the object is attached
        // to its new parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Per-axis division: a world scale of 6 under a parent scaled by 2 becomes a local 3. Skew
        // from the old or new chain is not reproduced, and an axis the parent scales to 0 gets 0.
        localScale_ = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
        // The scale is written directly here, so the count that SetLocalScale would raise is
        // raised by hand.
        ++rescales_;
        Moved();
    }
    core.OnActiveChanged(*gameObject());
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index]->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto roots = gameObject()->scene().GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their order
    auto& list = parent_->children_;
    int from = GetSiblingIndex();
    // Out-of-range positions are clamped to the ends of the list rather than refused.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(list.size())) index = static_cast<int>(list.size()) - 1;
    if (from == index) return;
    auto owned = std::move(list[from]);
    // The index is the position after the move: taking A out of A B C D and inserting at 2 gives B
    // C A D. The emptied slot has to be erased before the insert for this to hold.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Takes one path part per turn and steps to the first child of that name. There is no
// backtracking: with two children of the same name, only the first one's subtree is searched. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Drops the part and its slash before anything else, so the continue below still advances.
        // For "a/b" two characters go and "b" remains.
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        // Empty parts ("a//b", a leading or trailing slash) name no step.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : current->children_)
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Vector3 Transform::localEulerAngles() const {
    return EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    localRotation_ = Euler(d);
    Moved();
}

void Transform::MarkTreeDirty() {
    dirty_ = true;
    // Never 0, which readers may keep for "not seen yet".
    if (++poseVersion_ == 0) poseVersion_ = 1;
    inverseKnown_ = false;
    // Goes through Moved so that children placed by the layout get their mark too. A child that is
    // already dirty ends the descent there.
    for (auto& child : children_) child->transform()->Moved();
}

void Transform::MarkLayoutMoved() {
    layoutMoved_ = true;
    // Not stopping at this one: it may have come from another parent, whose chain has its mark.
    for (Transform* t = parent_; t && t->layoutPlaced_ && !t->layoutMoved_; t = t->parent_)
        t->layoutMoved_ = true;
}

void Transform::Refresh() const {
    // The scale matrix is on the right, so a point is scaled along the local axes first and
    // rotated afterwards.
    const Matrix3x3 own = glm::mat3_cast(localRotation_) * Matrix3x3(glm::vec3(localScale_.x, 0, 0),
                                                                     glm::vec3(0, localScale_.y, 0),
                                                                     glm::vec3(0, 0, localScale_.z));
    if (parent_) {
        // World() refreshes the parent first if it is dirty, so a stale chain is worked out from
        // the topmost dirty ancestor down.
        const WorldPose& up = parent_->World();
        // Rotation and scale compose in the order the parent-by-parent reads always did.
        world_.position = up.position + up.linear * localPosition_;
        world_.rotation = up.rotation * localRotation_;
        // A plain product per axis that ignores the rotations in between; linear below carries the
        // exact result, skew included.
        world_.scale = up.scale * localScale_;
        world_.linear = up.linear * own;
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.linear = own;
    }
    inverseKnown_ = false;
    dirty_ = false;
}

// Brings the world pose up to date and works the inverse out at most once per pose. Callers that
// get true may read world_ and its inverse directly.
bool Transform::Invertible() const {
    const WorldPose& w = World();
    if (!inverseKnown_) {
        const float det = glm::determinant(w.linear);
        // The finite check also rejects a determinant that overflowed or became NaN.
        invertible_ = det != 0.0f && std::isfinite(det);
        if (invertible_) world_.inverse = glm::inverse(w.linear);
        inverseKnown_ = true;
    }
    return invertible_;
}

// Recurses to the root first, then undoes each level on the way back: translation, rotation,
// scale. An axis scaled to 0 comes out as 0.
Vector3 Transform::ChainInverseTransformPoint(const Vector3& p) const {
    Vector3 v = parent_ ? parent_->ChainInverseTransformPoint(p) : p;
    return SafeDivide(glm::inverse(localRotation_) * (v - localPosition_), localScale_);
}

Vector3 Transform::ChainInverseTransformVector(const Vector3& v) const {
    Vector3 r = parent_ ? parent_->ChainInverseTransformVector(v) : v;
    return SafeDivide(glm::inverse(localRotation_) * r, localScale_);
}

Vector3 Transform::position() const {
    // A root's local values are its world values, so this read leaves the cache alone and does not
    // clear the dirty mark.
    return parent_ ? World().position : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}
Quaternion Transform::rotation() const {
    return parent_ ? World().rotation : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // Normalising keeps rounding errors from building up over repeated sets; a root stores q
    // exactly as given.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    Moved();
}
Vector3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Euler(d));
}
Vector3 Transform::lossyScale() const {
    return parent_ ? World().scale : localScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(LookRotation(f));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const WorldPose& w = World();
    return w.position + w.linear * p;
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    if (!Invertible()) return ChainInverseTransformPoint(p);
    // Invertible() has just refreshed world_, so its position and inverse belong to the same pose.
    return world_.inverse * (p - world_.position);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    // Only the rotation applies, so the length is kept; TransformVector also applies scale and
    // skew.
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return World().linear * v;
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    if (!Invertible()) return ChainInverseTransformVector(v);
    return world_.inverse * v;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const WorldPose& w = World();
    Matrix4x4 m(w.linear);
    // Matrices are column-major in glm, so index 3 is the translation column.
    m[3] = glm::vec4(w.position, 1.0f);
    return m;
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's.
        localRotation_ = glm::normalize(localRotation_ * q);
        Moved();
    } else {
        SetRotation(glm::normalize(q * rotation()));
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: (2, 0, 0) turned 90 degrees about Y around the origin
    // lands at (0, 0, -2). The axis must not be zero, as it is normalised.
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // Compares squared length, so a target closer than a millionth of a unit gives no usable
    // direction and the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

}  // namespace engine
