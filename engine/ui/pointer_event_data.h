#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Graphic;

// What a pointer hit: the graphic's object, the graphic, and where.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0, 0};
    int sortingOrder = 0;
    // Position in the draw order: higher is on top.
    int depth = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// One pointer (a finger) as the event system tracks it, handed to every handler.
class PointerEventData {
public:
    int pointerId = 0;
    // Screen pixels, origin bottom left.
    Vector2 position{0, 0};
    // Movement since the last event of this pointer.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    // Unscaled time of the last click, and how many clicks came in quick succession.
    double clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The object under the pointer that got the enter event.
    Ref<GameObject> pointerEnter;
    // The object that took the press (its down handler, or its click handler when it has none).
    Ref<GameObject> pointerPress;
    // The object hit at the press, handler or not.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    // The object that takes the drag events.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // A handler that uses the event stops nothing by itself; callers may test it.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }

    // The camera of the canvas hit at the press (null for overlay), for conversions.
    const Component* pressEventCamera() const;
    const Component* enterEventCamera() const;

private:
    bool used_ = false;
};

}  // namespace engine
