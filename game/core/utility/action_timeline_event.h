#pragma once

#include <string>

#include "engine/assets/data_event.h"
#include "engine/assets/fields.h"

class ActionTimeline;

// A named point of an ActionTimeline, at a normalised position 0..1, with the listeners it calls
// when the play head passes it moving forward. Listeners come from data or from code.
class ActionTimelineEvent {
public:
    using CallbackEvent = engine::DataEvent<const ActionTimelineEvent&>;

    void Reflect(engine::Fields& f) {
        f("name", name);
        f("position", position);
        f("callback", callback);
    }

    // Moving forward (direction > 0): logs "e: {name} p: {position}" and calls the listeners with
    // this event. Any other direction does nothing.
    void Execute(const ActionTimeline& timeline, int direction) const;

    std::string name;
    float position = 0.0f;
    CallbackEvent callback;
};
