#pragma once

#include <string>

#include "engine/assets/data_event.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"

// Receives the events of animation clips by name.
class AnimatorEventHandler : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("OnAction", OnAction);
        f("endPose", endPose);
        f.Method("Action", &AnimatorEventHandler::Action);
        f.Method("LandingEnd", &AnimatorEventHandler::LandingEnd);
        f.Method("EndPose", &AnimatorEventHandler::EndPose);
    }

    // Logs the text and passes it on.
    void Action(std::string action);
    void LandingEnd() {}
    // From now on the object rises 10 units a second, for good.
    void EndPose() { endPose = true; }

    void Update() override;

    engine::DataEvent<std::string> OnAction;
    bool endPose = false;
};
