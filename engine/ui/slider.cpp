/*
 * Converts between a value in its range, a 0..1 position and the anchors of the fill and handle.
 * Value changes meet in Set, which limits the value, stores it, redraws and then notifies. Pointer
 * input takes the longer way, from UpdateDrag through SetNormalizedValue and SetValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void Slider::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("fillRect", fillRect_);
    f("handleRect", handleRect_);
    f("direction", direction_);
    f("minValue", minValue_);
    f("maxValue", maxValue_);
    f("wholeNumbers", wholeNumbers_);
    f("value", value_);
    f("onValueChanged", onValueChanged);
    f.Method("SetValue", &Slider::SetValue);
    f.Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

void Slider::OnEnable() {
    Set(value_, false);
    // Set returns early when the value is unchanged, so the rectangles need their own update here.
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Needed even if the value stays: 5 in 0..10 shows at 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order, while std::clamp requires the lower one first.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Runs last, so listeners find the new value stored and shown.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    // Also holds for a range that runs downwards: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 mn(0, 0), mx(1, 1);
        // At 0.3 the fill spans 0..0.3, or 0.7..1 when reversed.
        if (reversed())
            mn[a] = 1.0f - n;
        else
            mx[a] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 mn(0, 0), mx(1, 1);
        // Both anchors meet at one point along the axis and span the full width across it.
        mn[a] = mx[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(PointerEventData& data) {
    // The track is the rectangle that holds the handle (or the fill), else the slider's own.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect_.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect_.get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, data.position,
                                                                  data.pressEventCamera(), local))
        return;
    const Rect r = track->rect();
    const int a = axis();
    const float size = r.size()[a];
    // A track without length would make the division below fail.
    if (size <= 0) return;
    // With the track starting at -100 and 200 long, a pointer at 50 gives 0.75, or 0.25 when
    // reversed.
    float n = std::clamp((local[a] - r.position()[a]) / size, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // A press alone already moves the value to the pointer; no drag is needed.
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // Lets small movements count as a drag, since the value should follow from the press on.
    data.useDragThreshold = false;
}

}  // namespace engine
