/*
 * Passes clip events on to listeners as text and, once the end pose is flagged, lifts its object
 * each frame.
 */
#include "game/combat/animator_event_handler.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void AnimatorEventHandler::Action(std::string action) {
    engine::Log::Info(action);
    OnAction.Invoke(action);
}

void AnimatorEventHandler::Update() {
    if (!endPose) return;
    engine::Transform* t = transform();
    t->SetPosition(t->position() + engine::Vector3Up * (10.0f * engine::Time::deltaTime()));
}
