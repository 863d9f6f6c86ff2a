#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// Turns the line-break marker "%NEWLINE%" of a translated text into line breaks each time its
// object is enabled, at once or after `duration` seconds of game time. The engine has one text
// component for the 3D, the rich UI and the plain UI texts, so one reference serves all three.
class TextReplacer : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("delay", delay);
        f("duration", duration);
        f("text", text);
    }

    void Awake() override;
    void OnEnable() override;

    void Process();

    bool delay = false;
    float duration = 0;
    engine::Ref<engine::Text> text;
};
