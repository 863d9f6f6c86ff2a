#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"

// The developer's keyboard time control: while A is held the time scale drops by `difference` a
// frame, while S is held it rises, and D sets it back to 1; tested in that order, so D wins. Never
// below 0. It is this object's own request to the time-scale registry, so the game state's
// per-frame scale keeps it rather than undoing it; it goes with the object. A shipped build's
// keys do nothing.
class TimeController : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("difference", difference); }

    // Where cheats are not allowed the control does nothing.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The scale this control asks for; 1 when none of its keys has been held.
    float Scale() const { return scale_; }

    float difference = 0.01f;

private:
    bool allowed_ = false;
    float scale_ = 1;
};
