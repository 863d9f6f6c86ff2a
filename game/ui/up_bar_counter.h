#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/ui/i_world_ui.h"

namespace Orvik::UI {

// A number over a world point (the hero's hits left): it fades out at 0 and bounces to each new
// value, which it shows once the bounce has squeezed it.
class UpBarCounter : public engine::Behaviour, public IWorldUI {
public:
    void Reflect(engine::Fields& f) {
        f("AlphaDuration", AlphaDuration);
        f("BounceDuration", BounceDuration);
        f("BounceRescale", BounceRescale);
        f("fx", fx);
        f("_offset", _offset);
    }

    void Awake() override;

    UpBarCounter* Track(engine::Transform* target, engine::Vector3 offset) {
        _target = target;
        _offset = offset;
        return this;
    }
    void ChangeCounter(int value);
    void Process(engine::Camera* camera, HPOverlay& overlay) override;

    engine::Transform* Target() const { return _target.get(); }
    engine::Vector3 Offset() const { return _offset; }
    engine::Text* CounterLabel() const { return _counterLabel.get(); }

    float AlphaDuration = 0.2f;
    float BounceDuration = 0.2f;
    engine::Vector3 BounceRescale{0.8f, 0.8f, 0.8f};
    engine::Ref<engine::ParticleSystem> fx;
    engine::Vector3 _offset{0, 0, 0};

private:
    engine::Ref<engine::Text> _counterLabel;
    engine::Ref<engine::Transform> _target;
};

}  // namespace Orvik::UI
