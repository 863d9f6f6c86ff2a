#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine {

class Fields;
class RectTransform;

namespace detail {
// The anchored position as a field of data (RectTransform::Reflect): reads, writes and copies go
// through its owner, so that what is written is the element's current position and what is read
// is the truth at the next look, whatever the Transform says.
struct RectAnchoredPosition {
    RectTransform* owner;
    Vector2 Get() const;
    void Set(Vector2 value);
};
}  // namespace detail

// The rectangle of a UI element, laid out from its parent's rectangle.
//
// It accompanies the object's Transform rather than replacing it: the Transform keeps the
// placement every other module reads (local position, rotation, scale, world matrix), and this
// component keeps anchors, pivot, size and the anchored position, and writes the Transform's local
// x and y from them. The anchored position is the truth: when the parent's rectangle changes, the
// element keeps its anchored position and its local position follows. A write to the Transform's
// local (or world) position by anyone else is noticed at the next read and taken as the new
// anchored position (so SetParent keeping the world position, and code placing an element by its
// local position, both behave). z stays the Transform's.
//
// Coordinates: the rectangle is in the element's local space with the pivot at the origin; the
// anchor rectangle is a part of the parent's rectangle (anchorMin..anchorMax as fractions of it);
// the anchored position is the pivot's offset from the anchor reference point (the point of the
// anchor rectangle at the pivot's fraction); the size is the anchor rectangle's size plus
// sizeDelta. An element without a parent RectTransform lays out against an empty rectangle.
//
// In data a RectTransform is a component of its own beside the object's Transform:
//   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//    "anchoredPosition": [0, 0], "sizeDelta": [-40, -40]}
// The anchored position there holds, also when left at its default: the Transform's local x and
// y follow from it at the first look (a Transform entry still sets z, rotation and scale). A copy
// (Instantiate) keeps the original's anchored position under its new parent, unless told to keep
// the world position.
class RectTransform : public Component {
public:
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    ENGINE_ENUM_NAMES_FRIEND(Axis, Horizontal, Vertical)
    enum class Edge : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Edge, Left, Right, Top, Bottom)

    RectTransform();
    ~RectTransform() override;
    void Reflect(Fields& f);
    void OnDestroy() override;

    // Counts RectTransforms made and removed, ever: a layout that saw the same count, and no
    // object put under a parent since, knows that every element it placed is still the one there.
    static uint64_t madeOrRemoved();

    // A new UI object under `parent` (null: a root of the active scene) with a RectTransform.
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);
    static RectTransform* Create(const std::string& name, RectTransform* parent);
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D();
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // The lower left and upper right corners relative to the anchors.
    Vector2 offsetMin();
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax();
    void SetOffsetMax(Vector2 v);

    // In local space: position is the lower left corner relative to the pivot.
    Rect rect() const;
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size (how layouts place).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners();

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    // Brings the Transform in line: adopts a foreign write of its position, then writes the
    // local position the layout asks for. Ancestors first, so world reads are right after it.
    void Sync();
    // Sync of this element and every element below it.
    void SyncTree();
    // The same result as SyncTree, looking only where something may have moved: an element the
    // last sync placed, under the same parent, whose Transform nobody moved since, is in place,
    // and so is what is below it unless its rectangle changed without them hearing (data read
    // into it); below an element only moved the same holds, and below one whose rectangle may
    // have changed everything is synced. With `byMarks` (the layout's
    // pass, when no element was made or attached since it last placed this tree) only the
    // elements whose Transforms are marked as moved (Transform::layoutMoved) are looked at: an
    // unmarked one and all below it are as the last sync left them.
    void SyncMoved(bool byMarks = false);

private:
    friend struct detail::RectAnchoredPosition;

    // The anchored position as the Transform and the last write say, without writing anything.
    Vector2 CurrentAnchoredPosition() const;
    void SyncSelf();
    void WriteLocal();
    void SyncChildren();
    void SyncMovedChildren(bool byMarks);
    // Placed by the last sync against the same parent, nothing read into it since: its rectangle,
    // and so where its children go in it, is as that sync left it.
    bool SameRectangle() const;
    // Its Transform's local position is the one last written.
    bool InPlace() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 lastWritten_{0, 0};
    bool written_ = false;
    // Read from data before it was on an object: the anchored position holds at the first look,
    // where an element added by code adopts its Transform's position.
    bool placed_ = false;
    // Fields were written from data since the elements below were last synced.
    bool reread_ = true;
    // The parent the last write of the local position was worked out against.
    const Transform* writtenParent_ = nullptr;
    const RectTransform* writtenParentRect_ = nullptr;
    detail::RectAnchoredPosition anchoredField_{this};
    // The parent's RectTransform, looked up again when the parent changes or it goes.
    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
};

}  // namespace engine
