#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <queue>
#include <unordered_set>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"

namespace engine {

namespace {

enum class Kind { Touch, MouseButton, MouseMove, Scroll, Key, Gyro };

struct Queued {
    Kind kind;
    int id = 0;  // finger, button or key
    uint64_t sequence = 0;
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position{0, 0};
    Quaternion attitude{1, 0, 0, 0};
    Vector3 acceleration{0, 0, 0};
};

// Held, went down this frame, went up this frame.
struct Switches {
    std::unordered_set<int> held, down, up;
    void NewFrame() {
        down.clear();
        up.clear();
    }
    bool ChangedThisFrame(int id) const { return down.count(id) || up.count(id); }
};

// Who an event belongs to: a finger, a key or a button, within its kind. Events of one owner apply
// in order, at most as many a frame as its frame rules allow.
using Owner = std::pair<int, int>;

class InputState {
public:
    InputState() {
        Application::Current()->AddHook(FrameHook::Input, [this] { Apply(); });
    }

    void Push(Queued e) {
        e.sequence = nextSequence++;
        queues[Owner{static_cast<int>(e.kind), e.id}].push_back(e);
        ++queued;
    }

    std::vector<Touch> touches;
    // Each owner's events in the order queued; `sequence` orders them across owners.
    std::map<Owner, std::deque<Queued>> queues;
    size_t queued = 0;
    uint64_t nextSequence = 0;
    std::unordered_set<int> ignoredFingers;
    bool multiTouch = true;
    bool simulateMouse = true;
    Switches keys;
    Switches mouse;
    Vector2 mousePosition{0, 0};
    Vector2 scroll{0, 0};
    Gyroscope gyro;
    // Mouse button 0 as driven by the first touch, for this frame.
    bool touchButtonHeld = false, touchButtonDown = false, touchButtonUp = false;

    Touch* Find(int finger) {
        for (auto& t : touches)
            if (t.fingerId == finger) return &t;
        return nullptr;
    }

    void Apply() {
        // Lifted touches had their frame; the rest stand still unless moved below.
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (auto& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2(0, 0);
        }
        keys.NewFrame();
        mouse.NewFrame();
        scroll = Vector2(0, 0);

        // In the order queued across owners; once an owner's event must wait for the next frame,
        // its later events wait behind it. Only the head of each owner's queue is looked at, so a
        // frame costs what it applies, however long the backlog.
        using Head = std::pair<uint64_t, Owner>;
        std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
        for (const auto& [owner, events] : queues)
            if (!events.empty()) heads.push({events.front().sequence, owner});
        while (!heads.empty()) {
            const Owner owner = heads.top().second;
            heads.pop();
            std::deque<Queued>& events = queues[owner];
            if (!ApplyOne(events.front())) continue;
            events.pop_front();
            --queued;
            if (!events.empty()) heads.push({events.front().sequence, owner});
        }
        std::erase_if(queues, [](const auto& entry) { return entry.second.empty(); });
        UpdateSimulatedMouse();
    }

    // False when the event must wait for the next frame (its object already changed this frame).
    bool ApplyOne(const Queued& e) {
        switch (e.kind) {
            case Kind::Touch:
                return ApplyTouch(e);
            case Kind::Key:
                return ApplySwitch(keys, e.id, e.down);
            case Kind::MouseButton:
                mousePosition = e.position;
                return ApplySwitch(mouse, e.id, e.down);
            case Kind::MouseMove:
                mousePosition = e.position;
                return true;
            case Kind::Scroll:
                scroll += e.position;
                return true;
            case Kind::Gyro:
                gyro.Apply(e.attitude, e.acceleration);
                return true;
        }
        return true;
    }

    static bool ApplySwitch(Switches& s, int id, bool down) {
        if (s.ChangedThisFrame(id)) return false;
        if (down && !s.held.count(id)) {
            s.held.insert(id);
            s.down.insert(id);
        } else if (!down && s.held.count(id)) {
            s.held.erase(id);
            s.up.insert(id);
        }
        return true;
    }

    bool ApplyTouch(const Queued& e) {
        Touch* t = Find(e.id);
        const bool lifted = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        if (ignoredFingers.count(e.id)) {
            if (lifted) ignoredFingers.erase(e.id);
            return true;
        }
        if (e.phase == TouchPhase::Began) {
            if (t) {
                // The same finger again: a lift this frame must be seen first; otherwise a
                // repeated landing is a move.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                MoveTo(*t, e.position);
                return true;
            }
            if (!multiTouch && !touches.empty()) {
                ignoredFingers.insert(e.id);
                return true;
            }
            touches.push_back({e.id, e.position, Vector2(0, 0), TouchPhase::Began});
            return true;
        }
        if (!t) return true;  // a move or lift of a finger never seen (or already lifted)
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        if (lifted) {
            // A touch lives at least one frame as Began.
            if (t->phase == TouchPhase::Began) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.phase;
            return true;
        }
        MoveTo(*t, e.position);
        return true;
    }

    static void MoveTo(Touch& t, Vector2 p) {
        t.deltaPosition += p - t.position;
        t.position = p;
        if (t.phase != TouchPhase::Began && t.deltaPosition != Vector2(0, 0)) t.phase = TouchPhase::Moved;
    }

    void UpdateSimulatedMouse() {
        touchButtonHeld = touchButtonDown = touchButtonUp = false;
        if (!simulateMouse || touches.empty()) return;
        const Touch& first = touches.front();
        mousePosition = first.position;
        const bool lifted = first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled;
        touchButtonHeld = !lifted;
        touchButtonDown = first.phase == TouchPhase::Began;
        touchButtonUp = lifted;
    }
};

InputState* State() {
    return Application::FindService<InputState>();
}
InputState& MakeState() {
    if (!Application::Current()) throw Exception("Input: no running Application to queue input for");
    return Application::Service<InputState>();
}

const std::vector<Touch> kNoTouches;
Gyroscope g_idleGyro;

bool ValidButton(int b) {
    return b >= 0 && b <= 2;
}

}  // namespace

int Input::touchCount() {
    auto* s = State();
    return s ? static_cast<int>(s->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const auto& list = touches();
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw Exception("Input.GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                        std::to_string(list.size()) + ")");
    return list[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    auto* s = State();
    return s ? s->touches : kNoTouches;
}

bool Input::multiTouchEnabled() {
    auto* s = State();
    return s ? s->multiTouch : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    MakeState().multiTouch = enabled;
}
bool Input::simulateMouseWithTouches() {
    auto* s = State();
    return s ? s->simulateMouse : true;
}
void Input::SetSimulateMouseWithTouches(bool enabled) {
    MakeState().simulateMouse = enabled;
}

bool Input::GetMouseButton(int button) {
    auto* s = State();
    if (!s || !ValidButton(button)) return false;
    return s->mouse.held.count(button) || (button == 0 && s->touchButtonHeld);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = State();
    if (!s || !ValidButton(button)) return false;
    return s->mouse.down.count(button) || (button == 0 && s->touchButtonDown);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = State();
    if (!s || !ValidButton(button)) return false;
    return s->mouse.up.count(button) || (button == 0 && s->touchButtonUp);
}
Vector3 Input::mousePosition() {
    auto* s = State();
    return s ? Vector3(s->mousePosition, 0) : Vector3(0, 0, 0);
}
Vector2 Input::mouseScrollDelta() {
    auto* s = State();
    return s ? s->scroll : Vector2(0, 0);
}

bool Input::GetKey(KeyCode key) {
    auto* s = State();
    return s && s->keys.held.count(static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = State();
    return s && s->keys.down.count(static_cast<int>(key));
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = State();
    return s && s->keys.up.count(static_cast<int>(key));
}
bool Input::anyKey() {
    auto* s = State();
    return s && (!s->keys.held.empty() || !s->mouse.held.empty() || s->touchButtonHeld);
}
bool Input::anyKeyDown() {
    auto* s = State();
    return s && (!s->keys.down.empty() || !s->mouse.down.empty() || s->touchButtonDown);
}

Gyroscope& Input::gyro() {
    if (!Application::Current()) return g_idleGyro;
    return MakeState().gyro;
}

namespace {

// A position that is not finite would spread through every hit test and distance that reads it.
bool Finite(const char* what, Vector2 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    Log::Warning(std::string("Input: ") + what + " with a value that is not finite ignored");
    return false;
}

}  // namespace

void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (phase == TouchPhase::Stationary) return;  // standing still is what a frame without events means
    if (!Finite("touch", position)) return;
    Queued e{Kind::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    MakeState().Push(e);
}
void Input::QueueMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button)) {
        Log::Warning("Input: mouse button " + std::to_string(button) + " ignored (0, 1 and 2 exist)");
        return;
    }
    if (!Finite("mouse button", position)) return;
    Queued e{Kind::MouseButton};
    e.id = button;
    e.down = down;
    e.position = position;
    MakeState().Push(e);
}
void Input::QueueMouseMove(Vector2 position) {
    if (!Finite("mouse move", position)) return;
    Queued e{Kind::MouseMove};
    e.position = position;
    MakeState().Push(e);
}
void Input::QueueScroll(Vector2 delta) {
    if (!Finite("scroll", delta)) return;
    Queued e{Kind::Scroll};
    e.position = delta;
    MakeState().Push(e);
}
void Input::QueueKey(KeyCode key, bool down) {
    Queued e{Kind::Key};
    e.id = static_cast<int>(key);
    e.down = down;
    MakeState().Push(e);
}
void Input::QueueGyro(const Quaternion& attitude, const Vector3& userAcceleration) {
    Queued e{Kind::Gyro};
    e.attitude = attitude;
    e.acceleration = userAcceleration;
    MakeState().Push(e);
}
size_t Input::queuedCount() {
    auto* s = State();
    return s ? s->queued : 0;
}

}  // namespace engine
