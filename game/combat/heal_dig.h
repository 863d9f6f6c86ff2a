#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/ui/text.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::FX {

// The heal number that rises from the hero's health bar: "+12" rising, fading and shrinking over
// its lifetime of game time. The bar owns it: Setup on a heal, Evaluate every frame, ReturnToPool
// once it has Ended.
class HealDig : public engine::Behaviour, public IPoolObject {
public:
    void Reflect(engine::Fields& f) {
        f("label", label);
        f("lifetime", lifetime);
        f("offsetCurve", offsetCurve);
        f("fromToYOffset", fromToYOffset);
        f("fadeCurve", fadeCurve);
        f("fromToFade", fromToFade);
        f("scaleCurve", scaleCurve);
        f("fromToScale", fromToScale);
    }

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // Off its parent (not keeping its world placement) and back to the object pool.
    void ReturnToPool() override;

    // Starts showing "+{amount rounded down}" from where the label is now; a number set up again
    // while it shows starts over from there.
    void Setup(float amount);
    // One frame: the pose of the time shown so far, then the time moves on by the game's frame
    // time, never past the lifetime.
    void Evaluate();
    bool Ended() const;

    // Editor-set.
    engine::Ref<engine::Text> label;
    float lifetime = 1;  // seconds
    engine::AnimationCurve offsetCurve;
    engine::Vector2 fromToYOffset{0, -3};  // label offset at curve values 0 and 1
    engine::AnimationCurve fadeCurve;
    engine::Vector2 fromToFade{1, 0};  // alpha at curve values 0 and 1
    engine::AnimationCurve scaleCurve;
    engine::Vector2 fromToScale{1, 0};  // scale at curve values 0 and 1

    float time = 0;  // seconds shown so far
    engine::Vector2 initialPos{0, 0};

private:
    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::FX
