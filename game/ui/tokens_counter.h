#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "game/ui/counter.h"

namespace Orvik::UI {

// The player's saved tokens in the in-level UI; flying tokens aim at the world point under it.
class TokensCounter : public AnimatedCounter {
public:
    void Reflect(engine::Fields& f);

    void Start() override;
    // The change animation, with a sound only when the amount grew; minValue has no effect.
    void AddTokensAnimated(int value, int minValue = 0);
    engine::Vector3 WorldPosition() { return WorldPointUnder(_rootCanvas); }

    engine::Ref<engine::Canvas> _rootCanvas;
    engine::Ref<engine::ParticleSystem> fx;  // replayed on every change
    int prevValue2 = 0;                      // the amount at the last change, for the grew test

protected:
    void OnChanged(int value) override { AddTokensAnimated(value); }
};

}  // namespace Orvik::UI
