#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// Moves its content inside a viewport by dragging and by the wheel. Clamped (and Elastic, which
// here springs back at once) keeps the content covering the viewport; there is no inertia.
// Remembers whether the last press turned into a drag, so buttons inside can ignore the release
// of a drag.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    ENGINE_ENUM_NAMES_FRIEND(MovementType, Unrestricted, Elastic, Clamped)

    ScrollRect() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    UIEvent<Vector2> onValueChanged;

    Ref<RectTransform> content() const { return content_; }
    void SetContent(RectTransform* r) { content_ = r; }
    // Null: the scroll rect's own rectangle.
    Ref<RectTransform> viewport() const { return viewport_; }
    void SetViewport(RectTransform* r) { viewport_ = r; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    // 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    // True when the last press on this scroll rect (or anything inside it) became a drag.
    bool lastPressWasDrag() const { return lastPressWasDrag_; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    RectTransform* view();
    // The content's rectangle and the view's, in the view's local space.
    Rect ContentBounds();
    Rect ViewBounds();
    void SetNormalized(float value, int axis);
    // Moves the content to the anchored position, kept inside when clamped.
    void MoveContent(Vector2 anchored);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float scrollSensitivity_ = 1.0f;
    bool lastPressWasDrag_ = false;
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStart_{0, 0};
};

}  // namespace engine
