/*
 * Turns touches into handler calls, keeping one PointerEventData per finger in pointers_ from
 * landing to lift. Process runs layout, ends fingers that vanished, then sends each touch through
 * Press on landing, or through Move, Drag and finally Release. Press picks the press and drag
 * targets, and the later steps work from those. Handlers may change the tree, so targets are read
 * again from the data between calls. The wheel comes last, with a record of its own.
 */
#include "engine/ui/event_system.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
constexpr double kDoubleClickSeconds = 0.3;
// The scroll record never enters pointers_, so this id cannot be mistaken for a finger when
// IsPointerOverGameObject takes -1 as any pointer.
constexpr int kScrollPointerId = -1;
}  // namespace

// Needs a current Application. The hook captures this, so the object must keep its address for as
// long as the hook can run.
EventSystem::EventSystem() {
    // Input applies its queue in the phase before this one whatever the order of creation.
    Application::Current()->AddHook(FrameHook::UIEvents, [this] { Process(); });
}

EventSystem* EventSystem::current() {
    if (!Application::Current()) return nullptr;
    return &Application::Service<EventSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    return UISystem::RaycastAll(screenPoint);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& [id, data] : pointers_)
        if ((pointerId == -1 || id == pointerId) && data.pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
    // Comes before the enabled check, so layout stays current with events off and the hit tests
    // below use this frame's rectangles.
    UISystem::UpdateLayout();
    // Tracked fingers are left as they are while off; the first pass after turning on again
    // cancels those that are gone.
    if (!enabled_) return;

    const std::vector<Touch> touches = Input::touches();
    // A finger the input no longer reports (its lift was never seen) ends as canceled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = false;
        for (auto& t : touches) present = present || t.fingerId == it->first;
        if (present) {
            ++it;
            continue;
        }
        Release(it->second, true);
        it = pointers_.erase(it);
    }

    for (const Touch& touch : touches) {
        const bool landing = touch.phase == TouchPhase::Began;
        if (!landing && !pointers_.count(touch.fingerId)) continue;  // landed while the system was off
        PointerEventData& data = pointers_[touch.fingerId];
        if (landing) {
            data = PointerEventData{};
            data.pointerId = touch.fingerId;
            // Set before the delta is taken below, so a landing has a delta of zero.
            data.position = touch.position;
        }
        data.Reset();
        // Taken before position is overwritten: from (10, 10) to (14, 10) gives (4, 0).
        data.delta = touch.position - data.position;
        data.position = touch.position;
        data.pointerCurrentRaycast = UISystem::RaycastTop(touch.position);
        GameObject* over = data.pointerCurrentRaycast.gameObject.get();

        if (landing) {
            Press(data, over);
            continue;
        }
        // Move and Drag also run on the lifting frame, so the last movement reaches the drag
        // handler before its end-drag.
        Move(data, over);
        Drag(data);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            Release(data, touch.phase == TouchPhase::Canceled);
            // Only after Release, because data refers to this map entry.
            pointers_.erase(touch.fingerId);
        }
    }

    const Vector2 scroll = Input::mouseScrollDelta();
    if (scroll != Vector2(0, 0)) {
        PointerEventData data;
        data.pointerId = kScrollPointerId;
        const Vector3 mouse = Input::mousePosition();
        data.position = Vector2(mouse.x, mouse.y);
        data.scrollDelta = scroll;
        data.pointerCurrentRaycast = UISystem::RaycastTop(data.position);
        ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.get(), data,
                                        ExecuteEvents::scrollHandler);
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = Vector2(0, 0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    EnterExit(data, over);
    // An enter handler may have removed what was hit.
    over = data.pointerCurrentRaycast.gameObject.get();

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, data, ExecuteEvents::pointerDownHandler);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = Time::unscaledTime();
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    // The object actually hit, while pointerPress may be one of its ancestors.
    data.rawPointerPress = over;
    data.lastPress = pressed;

    // Chosen once at the press, so the drag stays with this object even when the finger leaves it.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.get())
        ExecuteEvents::Execute(drag, data, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::Move(PointerEventData& data, GameObject* over) {
    EnterExit(data, over);
}

// Starts and continues a drag. An object that is both pressed and dragged keeps its press and can
// still click; a different pressed object loses it.
void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        // Distance from the press point, not per frame: with a threshold of 10, moves of 6 and
        // then 5 pixels the same way make 11 and start the drag.
        const float moved = Magnitude(data.position - data.pressPosition);
        if (data.useDragThreshold && moved < static_cast<float>(pixelDragThreshold_)) return;
        ExecuteEvents::Execute(drag, data, ExecuteEvents::beginDragHandler);
        // Set after the begin-drag handlers, which therefore still see dragging as false.
        data.dragging = true;
    }
    // A press that became a drag is released at once and will not click.
    if (GameObject* pressed = data.pointerPress.get(); pressed && pressed != data.pointerDrag.get()) {
        ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (data.delta != Vector2(0, 0))
        if (GameObject* d = data.pointerDrag.get())
            ExecuteEvents::Execute(d, data, ExecuteEvents::dragHandler);
}

// Canceling holds back only the click; up, end-drag and exit are still sent, so handlers can undo
// what they began.
void EventSystem::Release(PointerEventData& data, bool canceled) {
    if (GameObject* pressed = data.pointerPress.get()) {
        ExecuteEvents::Execute(pressed, data, ExecuteEvents::pointerUpHandler);
        // The up handler may have changed the tree: look again.
        GameObject* clickHandler =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
        // The nearest click handler under the lift must be the very object that took the press. If
        // a child took the down and only its parent handles clicks, there is no click.
        if (!canceled && data.eligibleForClick && data.pointerPress.get() == clickHandler && clickHandler)
            ExecuteEvents::Execute(clickHandler, data, ExecuteEvents::pointerClickHandler);
    }
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute(drag, data, ExecuteEvents::endDragHandler);
    // Cleared before the exits below, whose handlers then find no press or drag in the data.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A lifted finger is over nothing.
    EnterExit(data, nullptr);
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* over) {
    GameObject* old = data.pointerEnter.get();
    if (old == over) return;
    // The deepest object that both are in (or are) keeps the pointer: it gets neither event.
    GameObject* common = nullptr;
    // Climbs from the old object to the first ancestor that also holds the new one. Going from
    // button A to button B in one panel, the panel is common: A exits, B enters, and the panel
    // hears nothing.
    if (old && over)
        for (GameObject* a = old; a && !common; a = a->ParentObject())
            if (over->transform()->IsChildOf(a->transform())) common = a;
    // Both lists are fixed before any handler runs, and hold refs so that an object destroyed by
    // an earlier handler is skipped.
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* t = old; t && t != common; t = t->ParentObject()) exits.emplace_back(t);
    for (GameObject* t = over; t && t != common; t = t->ParentObject()) enters.emplace_back(t);
    for (auto& ref : exits)
        if (GameObject* go = ref.get()) ExecuteEvents::Execute(go, data, ExecuteEvents::pointerExitHandler);
    // Changed between the two loops: exit handlers still see the old object here, enter handlers
    // the new one.
    data.pointerEnter = over;
    for (auto& ref : enters)
        if (GameObject* go = ref.get()) ExecuteEvents::Execute(go, data, ExecuteEvents::pointerEnterHandler);
}

}  // namespace engine
