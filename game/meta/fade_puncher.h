#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"

namespace Orvik::UI {

// Punches the scale of its effects on every press of its element; a press while a punch runs
// ends that punch at once instead of starting another.
class FadePuncher : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    FadePuncher() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f) {
        f("punching", punching);
        f("punch", punch);
        f("duration", duration);
    }

    void Awake() override { punchTweens.resize(punching.size()); }
    void OnPointerDown(engine::PointerEventData& eventData) override;

    std::vector<engine::Ref<engine::ParticleSystem>> punching;
    // One slot per effect; empty while its effect does not punch.
    std::vector<engine::Tween> punchTweens;
    float punch = 0.2f;
    float duration = 0.3f;
};

}  // namespace Orvik::UI
