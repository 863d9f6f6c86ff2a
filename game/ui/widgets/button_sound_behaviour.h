#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

// The click sound of a button. A click that ends a drag of the scroller the button sits in plays
// nothing, and a click while the sound still plays does not start it again.
class ButtonSoundBehaviour : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* kClickSound = "click";

    void Reflect(engine::Fields& f) { f("allow", allow); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void PlaySound();

    bool allow = true;
};
