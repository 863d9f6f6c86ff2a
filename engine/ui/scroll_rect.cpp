/*
 * Turns drags, wheel steps and normalized positions into anchored positions for a content
 * rectangle. Content and view are both measured in the view's local space, so a correction found
 * there passes through world space into the space of the content's parent before it is added.
 * Drags and the wheel go through MoveContent, which applies the axis switches and the clamping;
 * the normalized setters go through SetNormalized, which applies neither. OnDrag relies on the two
 * start points that OnBeginDrag stores.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void ScrollRect::Reflect(Fields& f) {
    f("content", content_);
    f("horizontal", horizontal_);
    f("vertical", vertical_);
    f("movementType", movementType_);
    f("scrollSensitivity", scrollSensitivity_);
    f("viewport", viewport_);
    f("onValueChanged", onValueChanged);
}

RectTransform* ScrollRect::view() {
    if (RectTransform* v = viewport_.get()) return v;
    return RectTransform::Of(*gameObject());
}

Rect ScrollRect::ViewBounds() {
    return view()->rect();
}

// Takes the content's world corners into the view's space and boxes them, so rotated or scaled
// content gives its axis-aligned extent there.
Rect ScrollRect::ContentBounds() {
    RectTransform* c = content_.get();
    if (!c) return {};
    Transform* v = view()->transform();
    // Starts inside out, so the first corner sets all four limits.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector3 p = v->InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 ScrollRect::normalizedPosition() {
    if (!content_) return {0, 0};
    view()->Sync();
    const Rect cb = ContentBounds(), vb = ViewBounds();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        // The part of the content that does not fit. Content 300 wide in a view 100 wide hides
        // 200; with its left edge 50 left of the view's, the result is 50 / 200 = 0.25.
        const float hidden = cb.size()[a] - vb.size()[a];
        // Content that fits leaves nothing to divide by, so the answer is one end or the other: 1
        // if its low edge lies below the view's, else 0.
        if (hidden <= 0.0001f)
            out[a] = vb.min()[a] > cb.min()[a] + 0.0001f ? 1.0f : 0.0f;
        else
            out[a] = (vb.min()[a] - cb.min()[a]) / hidden;
    }
    return out;
}

// The axes move one after the other, so onValueChanged can run twice, the first time with y still
// at its old value.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    view()->Sync();
    const Rect cb = ContentBounds(), vb = ViewBounds();
    const float hidden = cb.size()[axis] - vb.size()[axis];
    // Undoes the formula in normalizedPosition: 0 lines up the low edges and 1 the high edges,
    // also for content smaller than the view.
    const float wantMin = vb.min()[axis] - value * hidden;
    Vector3 offset(0, 0, 0);
    offset[axis] = wantMin - cb.min()[axis];
    // A target already reached neither moves the content nor runs onValueChanged.
    if (std::abs(offset[axis]) < 1e-6f) return;
    // The offset is in the view's space; the anchored position is in the content's parent's.
    Vector3 world = view()->transform()->TransformVector(offset);
    Transform* parent = c->transform()->parent();
    const Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2(local.x, local.y));
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 before = c->anchoredPosition();
    if (!horizontal_) anchored.x = before.x;
    if (!vertical_) anchored.y = before.y;
    c->SetAnchoredPosition(anchored);
    if (movementType_ != MovementType::Unrestricted) {
        // Measured after the move, because the bounds come from the content's present place; the
        // correction is then added on top.
        const Rect cb = ContentBounds(), vb = ViewBounds();
        Vector3 offset(0, 0, 0);
        for (int a = 0; a < 2; ++a) {
            // Content at least as large as the view may leave no gap: at 20..320 in a view of
            // 0..100 it moves by -20.
            if (cb.size()[a] >= vb.size()[a]) {
                if (cb.min()[a] > vb.min()[a])
                    offset[a] = vb.min()[a] - cb.min()[a];
                else if (cb.max()[a] < vb.max()[a])
                    offset[a] = vb.max()[a] - cb.max()[a];
            } else {
                // Smaller content must stay wholly inside: at -30..20 in a view of 0..100 it moves
                // by 30.
                if (cb.min()[a] < vb.min()[a])
                    offset[a] = vb.min()[a] - cb.min()[a];
                else if (cb.max()[a] > vb.max()[a])
                    offset[a] = vb.max()[a] - cb.max()[a];
            }
        }
        if (offset != Vector3(0, 0, 0)) {
            Vector3 world = view()->transform()->TransformVector(offset);
            Transform* parent = c->transform()->parent();
            const Vector3 local = parent ? parent->InverseTransformVector(world) : world;
            c->SetAnchoredPosition(c->anchoredPosition() + Vector2(local.x, local.y));
        }
    }
    // Compared with the position before the move, so pushing against an edge that gives nothing
    // runs no event.
    if (c->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Cleared here and not in OnEndDrag, so the flag can still be read after the release.
    lastPressWasDrag_ = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content_.get();
    if (!c) return;
    lastPressWasDrag_ = true;
    dragging_ = true;
    pointerStartLocal_ = Vector2(0, 0);
    // From the press, not from where the drag threshold was crossed: the content stays under the finger.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view(), data.pressPosition,
                                                             data.pressEventCamera(), pointerStartLocal_);
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // dragging_ stays false when the drag began without content, and the content may have gone
    // since.
    if (!dragging_ || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view(), data.position,
                                                                  data.pressEventCamera(), local))
        return;
    // Counted from the start of the drag, not from the last event, so clamping on the way adds no
    // drift. Content from -40 with the pointer moved from 10 to 35 goes to -15.
    MoveContent(contentStart_ + (local - pointerStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content goes down.
    delta.y *= -1.0f;
    // With one axis enabled, the stronger wheel direction drives it. A delta of (3, 1) on a
    // vertical rect becomes (3, -1), then (0, 3): the sideways amount keeps its sign.
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(c->anchoredPosition() + delta * scrollSensitivity_);
}

}  // namespace engine
