#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

// Development builds only: shows the hero's tap rate.
class TapCount : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_label", _label); }

    void Awake() override;
    void Update() override;

    engine::Ref<engine::Text> _label;
};
