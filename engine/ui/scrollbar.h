#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class Image;
class RectTransform;

// A bar whose handle covers `size` of its length at `value` along it: the background image on the
// bar's own object and the handle rectangle's image are the two rectangles it is drawn as. It only
// shows; nothing here answers a pointer.
class Scrollbar : public Selectable {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    void Reflect(Fields& f);

    Ref<RectTransform> handleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* r);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    // The handle's share of the bar, clamped to 0..1.
    float size() const { return size_; }
    void SetSize(float s);
    // Where the handle sits in the room the bar leaves it, clamped to 0..1.
    float value() const { return value_; }
    void SetValue(float v);
    // The background image on the bar's own object; null when it has none.
    Image* image();

    // Brings values from data within range and places the handle.
    void OnEnable() override;

private:
    void UpdateVisuals();

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float size_ = 0.2f;
    float value_ = 0.0f;
};

}  // namespace engine
