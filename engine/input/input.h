#pragma once

#include <vector>

#include "engine/input/gyroscope.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// What the player does, as of this frame. Nothing here reads a device: the front end and tests
// queue events, and the input phase (phase 4, before the UI event system) applies everything
// queued since the last frame. Reads give this frame's state until the next input phase.
//
// Frame rules: a key (or mouse button) that goes down reads GetKeyDown for exactly that frame
// and GetKey from then until it goes up; GetKeyUp reads for the frame it goes up. A touch reads
// Began for the frame it lands, Moved or Stationary while held, and Ended (or Canceled) for the
// frame it lifts, after which it is gone. A press and release queued within one frame are spread
// over two frames, so neither is lost.
//
// The mouse is a touch: the front end turns mouse presses into touches, and with
// simulateMouseWithTouches (on by default) the first touch also drives mouse button 0 and
// mousePosition. Other buttons, hover moves and the wheel are queued as mouse events.
//
// State belongs to the running Application; without one, reads give nothing held.
class Input {
public:
    // Finger ids are the front end's; the desktop front end uses this one for the mouse.
    static constexpr int kMouseFingerId = 0;

    static int touchCount();
    // Throws engine::Exception when index is not below touchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Off: a touch that lands while another is held is ignored for its whole life.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);

    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, z 0.
    static Vector3 mousePosition();
    // Wheel movement this frame.
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static Gyroscope& gyro();

    // Injection. Each event applies at the next input phase, in the order queued.
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueMouseButton(int button, bool down, Vector2 position);
    static void QueueMouseMove(Vector2 position);
    static void QueueScroll(Vector2 delta);
    static void QueueKey(KeyCode key, bool down);
    static void QueueGyro(const Quaternion& attitude, const Vector3& userAcceleration);
    // Events waiting for a later input phase.
    static size_t queuedCount();
};

}  // namespace engine
