#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "game/ui/counter.h"

namespace Orvik::UI {

// The player's saved keys in the in-level UI; flying keys aim at the world point under it.
class KeysCounter : public AnimatedCounter {
public:
    void Reflect(engine::Fields& f);

    void Start() override;
    // The change animation, silent; minValue has no effect.
    void AddKeysAnimated(int value, int minValue = 0);
    engine::Vector3 WorldPosition() { return WorldPointUnder(_rootCanvas); }

    engine::Ref<engine::Canvas> _rootCanvas;
    engine::Ref<engine::ParticleSystem> fx;  // replayed on every change

protected:
    void OnChanged(int value) override { AddKeysAnimated(value); }
};

}  // namespace Orvik::UI
