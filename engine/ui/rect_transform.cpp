#include "engine/ui/rect_transform.h"

#include "engine/assets/fields.h"
#include "engine/ui/component_kinds.h"

namespace engine {

namespace detail {

template <>
struct Codec<RectAnchoredPosition> {
    static constexpr const char* kind = "Vector2";
    static void Read(JsonView v, RectAnchoredPosition& field, ReadContext& ctx) {
        Vector2 value(0, 0);
        Codec<Vector2>::Read(v, value, ctx);
        field.Set(value);
    }
    static void Write(JsonWriter& w, const RectAnchoredPosition& field, WriteContext& ctx) {
        Codec<Vector2>::Write(w, field.Get(), ctx);
    }
    static void Copy(RectAnchoredPosition& to, const RectAnchoredPosition& from, CopyContext&) {
        to.Set(from.Get());
    }
};

Vector2 RectAnchoredPosition::Get() const {
    return owner->CurrentAnchoredPosition();
}

void RectAnchoredPosition::Set(Vector2 value) {
    RectTransform& r = *owner;
    r.anchoredPosition_ = value;
    r.reread_ = true;
    if (!r.gameObject()) return;
    // As if just written: the next look keeps the value, unless the Transform moves before it.
    const Vector3 local = r.transform()->localPosition();
    r.lastWritten_ = Vector2(local.x, local.y);
    r.written_ = true;
}

}  // namespace detail

namespace {
uint64_t g_madeOrRemoved = 0;
}  // namespace

RectTransform::RectTransform() {
    ++g_madeOrRemoved;
}

RectTransform::~RectTransform() {
    ++g_madeOrRemoved;
}

void RectTransform::OnDestroy() {
    ++g_madeOrRemoved;
}

uint64_t RectTransform::madeOrRemoved() {
    return g_madeOrRemoved;
}

void RectTransform::Reflect(Fields& f) {
    // Only data reads an element that is on no object yet: its values, given or left at their
    // defaults, hold at the first look.
    if (!gameObject()) placed_ = true;
    // Whatever data writes here bypasses the setters that keep the elements below in line.
    reread_ = true;
    if (gameObject()) transform()->MarkLayoutMoved();
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("pivot", pivot_);
    f("anchoredPosition", anchoredField_);
    f("sizeDelta", sizeDelta_);
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, RectTransform* parent) {
    return Create(name, parent ? parent->transform() : nullptr);
}

RectTransform* RectTransform::Of(GameObject& object) {
    if (auto* rt = detail::FindKind<RectTransform>(object, detail::kRectTransform)) return rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return nullptr;
    if (p == cachedParent_)
        if (RectTransform* r = cachedParentRect_.get()) return r;
    cachedParent_ = p;
    cachedParentRect_ = detail::FindKind<RectTransform>(*p->gameObject(), detail::kRectTransform);
    return cachedParentRect_.get();
}

Rect RectTransform::rect() const {
    Vector2 parentSize(0, 0);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    const Vector2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    return Rect(-pivot_ * size, size);
}

Vector2 RectTransform::AnchorReference() const {
    if (RectTransform* p = parentRect()) {
        const Rect pr = p->rect();
        const Vector2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
        return pr.position() + anchorAtPivot * pr.size();
    }
    return {0, 0};
}

Vector2 RectTransform::CurrentAnchoredPosition() const {
    if (!gameObject()) return anchoredPosition_;
    const Vector3 local = transform()->localPosition();
    const Vector2 xy(local.x, local.y);
    // The first look at an element data did not place, or someone moved the Transform: its
    // position is the new truth.
    if (written_ ? xy != lastWritten_ : !placed_) return xy - AnchorReference();
    return anchoredPosition_;
}

void RectTransform::SyncSelf() {
    anchoredPosition_ = CurrentAnchoredPosition();
    WriteLocal();
}

void RectTransform::WriteLocal() {
    const Vector2 want = AnchorReference() + anchoredPosition_;
    const Vector3 local = transform()->localPosition();
    if (local.x != want.x || local.y != want.y) transform()->SetLocalPosition(Vector3(want, local.z));
    lastWritten_ = want;
    written_ = true;
    writtenParent_ = transform()->parent();
    writtenParentRect_ = parentRect();
    transform()->SetLayoutPlaced();
}

void RectTransform::Sync() {
    if (RectTransform* p = parentRect()) p->Sync();
    SyncSelf();
}

void RectTransform::SyncTree() {
    Sync();
    SyncChildren();
}

bool RectTransform::SameRectangle() const {
    if (!written_ || reread_) return false;
    return transform()->parent() == writtenParent_ && parentRect() == writtenParentRect_;
}

bool RectTransform::InPlace() const {
    const Vector3 local = transform()->localPosition();
    return local.x == lastWritten_.x && local.y == lastWritten_.y;
}

void RectTransform::SyncMoved(bool byMarks) {
    Transform* t = transform();
    // Nothing at or below this element moved, and nothing above it can change it behind its back.
    if (byMarks && !t->layoutMoved() && !parentRect()) return;
    Sync();
    // Data read into this element or one above it may have resized it behind its children's back.
    bool reread = false;
    for (const RectTransform* r = this; r && !reread; r = r->parentRect()) reread = r->reread_;
    if (reread)
        SyncChildren();
    else
        SyncMovedChildren(byMarks);
    t->ClearLayoutMoved();
}

// A mark is taken only once everything below it is in place: the writes of the sync mark the
// elements again, up to the first marked one, which is one still being looked at.
void RectTransform::SyncMovedChildren(bool byMarks) {
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        Transform* ct = t->GetChild(i);
        if (byMarks && !ct->layoutMoved()) continue;
        if (auto* child = detail::FindKind<RectTransform>(*ct->gameObject(), detail::kRectTransform)) {
            if (!child->SameRectangle()) {
                child->SyncSelf();
                child->SyncChildren();
            } else {
                // Moved by someone, its rectangle as it was: what is below it stays where it is
                // in it (a health bar following its fighter).
                if (!child->InPlace()) child->SyncSelf();
                child->SyncMovedChildren(byMarks);
            }
        }
        ct->ClearLayoutMoved();
    }
}

void RectTransform::SyncChildren() {
    reread_ = false;
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        Transform* ct = t->GetChild(i);
        if (auto* child = detail::FindKind<RectTransform>(*ct->gameObject(), detail::kRectTransform)) {
            child->SyncSelf();
            child->SyncChildren();
            ct->ClearLayoutMoved();
        }
    }
}

Vector2 RectTransform::anchoredPosition() {
    SyncSelf();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncSelf();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    WriteLocal();
}

Vector3 RectTransform::anchoredPosition3D() {
    const Vector2 p = anchoredPosition();
    return {p.x, p.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SetAnchoredPosition(Vector2(v.x, v.y));
    Vector3 local = transform()->localPosition();
    local.z = v.z;
    transform()->SetLocalPosition(local);
}

// Changes that move or resize the rectangle keep the anchored position; the children follow.
void RectTransform::SetAnchorMin(Vector2 v) {
    SyncSelf();
    if (v == anchorMin_) return;
    anchorMin_ = v;
    WriteLocal();
    SyncChildren();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SyncSelf();
    if (v == anchorMax_) return;
    anchorMax_ = v;
    WriteLocal();
    SyncChildren();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncSelf();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocal();
    SyncChildren();
}
void RectTransform::SetPivot(Vector2 v) {
    SyncSelf();
    if (v == pivot_) return;
    pivot_ = v;
    WriteLocal();
    SyncChildren();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    SyncSelf();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    WriteLocal();
    SyncChildren();
}

Vector2 RectTransform::offsetMin() {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    SyncSelf();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1, 1) - pivot_);
    WriteLocal();
    SyncChildren();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    SyncSelf();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    WriteLocal();
    SyncChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Vector2 parentSize(0, 0);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 d = sizeDelta_;
    d[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SyncSelf();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    const float position = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    // Layouts place the same way every pass: nothing to do when nothing moves.
    if (anchorMin_[axis] == anchor && anchorMax_[axis] == anchor && sizeDelta_[axis] == size &&
        anchoredPosition_[axis] == position)
        return;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = position;
    WriteLocal();
    SyncChildren();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    Sync();
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

}  // namespace engine
