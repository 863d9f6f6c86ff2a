/*
 * Keeps the object listed in the shared controller's Areas while it is enabled: Start makes the
 * first entry, OnEnable the later ones, OnDisable and OnDestroy take it out.
 */
#include "game/enemies/warning_circle_tracker.h"

#include "engine/core/find.h"
#include "engine/core/transform.h"
#include "game/enemies/red_area_controller.h"

void WarningCircleTracker::Start() {
    _started = true;
    Join();
}

void WarningCircleTracker::OnEnable() {
    if (_started) Join();
}

void WarningCircleTracker::OnDisable() {
    Leave();
}

void WarningCircleTracker::OnDestroy() {
    Leave();
}

float WarningCircleTracker::radius() const {
    // An x scale of 3 gives 1.5, so at x = 10 the zone runs from 8.5 to 11.5, both edges outside.
    return transform()->localScale().x * 0.5f;
}

bool WarningCircleTracker::Contains(float x) const {
    const float centre = transform()->position().x;
    const float r = radius();
    return centre - r < x && x < centre + r;
}

void WarningCircleTracker::Join() {
    RedAreaController* controller = RedAreaController::Instance();
    // With no controller stored yet, this also drops an entry an owner made, before Add makes its
    // own.
    if (_controller.get() != controller) Leave();
    _controller = controller;
    controller->Areas.Add(this);
}

void WarningCircleTracker::Leave() {
    // An owner may have added the tracker itself; leaving must never make a registry.
    RedAreaController* controller = _controller.get();
    if (!controller) controller = engine::FindObjectOfType<RedAreaController>();
    if (controller) controller->Areas.Remove(this);
    _controller.Reset();
}
