/*
 * Keeps size and value within 0..1 and shows them through the handle's anchors alone. The setters
 * store first and then call UpdateVisuals; fields filled through Reflect skip the setters, so
 * OnEnable clamps them.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Scrollbar::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("handleRect", handleRect_);
    f("direction", direction_);
    f("size", size_);
    f("value", value_);
}

void Scrollbar::OnEnable() {
    size_ = std::clamp(size_, 0.0f, 1.0f);
    value_ = std::clamp(value_, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

Image* Scrollbar::image() {
    return GetComponent<Image>();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.get();
    if (!handle) return;
    const int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // The value runs over the room the handle leaves free: size 0.2 and value 0.5 start at 0.4,
    // and value 1 starts at 0.8, ending exactly at 1.
    const float start = value_ * (1.0f - size_);
    Vector2 mn(0, 0), mx(1, 1);
    // Reversed directions mirror the span: size 0.2 at value 0 covers 0.8..1.
    mn[axis] = reversed ? 1.0f - start - size_ : start;
    mx[axis] = mn[axis] + size_;
    handle->SetAnchors(mn, mx);
}

}  // namespace engine
