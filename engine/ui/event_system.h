#pragma once

#include <map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Turns the touches of Input into pointer events on the UI, once per frame in phase 4 (after the
// input phase): it runs the UI layout pass, hit-tests each touch from the top of the draw order
// (UISystem::RaycastAll) and sends, bubbling to the first enabled handler up the tree:
//   landing: enter, down (the click handler takes the press when there is no down handler), and
//   the potential-drag notice to the drag handler;
//   moving: enter/exit as the object under the finger changes; begin-drag once the finger has
//   moved pixelDragThreshold pixels from the press, then drag on every move (a press that turns
//   into a drag gets its up at once and no click);
//   lifting: up, click when lifted over the pressed object's click handler (not for a canceled
//   touch), end-drag, and exit.
// The mouse wheel sends scroll to the object under the mouse. Multi-touch follows
// Input::multiTouchEnabled: with it off a second finger never reaches the UI.
//
// One per Application, made on first use (a GraphicRaycaster makes it when it wakes).
class EventSystem {
public:
    EventSystem();

    // The running application's event system, made when missing; null without an Application.
    static EventSystem* current();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // True while the pointer (a finger id) is over a UI object; any pointer when -1.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The tracked state of a finger on the UI, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    // The phase-4 work; the frame calls it.
    void Process();

private:
    void Press(PointerEventData& data, GameObject* over);
    void Move(PointerEventData& data, GameObject* over);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data, bool canceled);
    static void EnterExit(PointerEventData& data, GameObject* over);

    bool enabled_ = true;
    int pixelDragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
