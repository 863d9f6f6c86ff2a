#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

// Placement of an object and owner of its children. Local values are stored; the world pose is
// cached, worked out from the parent's on the first read after this transform or an ancestor
// moved, was re-parented or was made.
class Transform : public Component {
public:
    Transform() { kind_ = detail::ObjectKind::Transform; }

    // From a pool of equal slots, as game objects: every object has one.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // A path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        ++rescales_;
        Moved();
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // World scale assuming no skew.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& forward);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3(0, 1, 0));

    // Local to world, skew of non-uniform scales under rotations included.
    Matrix4x4 localToWorldMatrix() const;

    // For the UI layout, which places transforms and wants to look only where something moved.
    // Once placed, a move of this transform (its move to another parent included) marks it and
    // the placed transforms above it, up to one already marked, until the layout takes the mark.
    void SetLayoutPlaced() { layoutPlaced_ = true; }
    bool layoutMoved() const { return layoutMoved_; }
    void ClearLayoutMoved() { layoutMoved_ = false; }
    // Marks as a move would, for a change the layout must see that moves nothing.
    void MarkLayoutMoved();

    // For the physics world, which wants to look only at objects that moved. ReadPoseVersion works
    // the world pose out and gives a count that poseVersion() still gives only while neither the
    // world pose (scale included) nor the parents have changed since. Never 0.
    uint32_t ReadPoseVersion() const {
        World();
        return poseVersion_;
    }
    uint32_t poseVersion() const { return poseVersion_; }
    // Local scales set on any transform, ever.
    static uint64_t rescales() { return rescales_; }

private:
    friend class GameObject;
    friend class detail::Core;

    // The world pose, valid while !dirty_. A dirty transform's descendants are all dirty, so
    // marking stops at the first one already marked and a refresh needs only its parent's pose.
    struct WorldPose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        Matrix3x3 linear{1.0f};   // rotation and scale of the whole chain
        Matrix3x3 inverse{1.0f};  // of linear, worked out on the first inverse transform
    };
    void Moved() {
        if (!dirty_) MarkTreeDirty();
        if (layoutPlaced_) MarkLayoutMoved();
    }
    void MarkTreeDirty();
    const WorldPose& World() const {
        if (dirty_) Refresh();
        return world_;
    }
    void Refresh() const;
    // False when the chain scales an axis to nothing: inverse transforms then go up the chain.
    bool Invertible() const;
    Vector3 ChainInverseTransformPoint(const Vector3& p) const;
    Vector3 ChainInverseTransformVector(const Vector3& v) const;

    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable bool inverseKnown_ = false;
    mutable bool invertible_ = true;
    bool layoutPlaced_ = false;
    bool layoutMoved_ = false;
    // Counts the times the world pose went from worked out to stale.
    uint32_t poseVersion_ = 1;
    static inline uint64_t rescales_ = 0;
    mutable WorldPose world_;
};

}  // namespace engine
