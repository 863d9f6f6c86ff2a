#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "game/ui/counter.h"

namespace Orvik::UI {

// The player's saved coins in the in-level UI; flying coins aim at the world point under it.
class CoinsCounter : public AnimatedCounter {
public:
    void Reflect(engine::Fields& f);

    void Start() override;
    // The change animation; minValue has no effect.
    void AddCoinsAnimated(int value, int minValue = 0);
    engine::Vector3 WorldPosition() { return WorldPointUnder(_rootCanvas); }

    engine::Ref<engine::Canvas> _rootCanvas;
    engine::Ref<engine::ParticleSystem> cashFX;  // replayed on every change
    bool inventoryLinked = false;  // follows the saved coins; otherwise keeps the text it was given

protected:
    void OnChanged(int value) override { AddCoinsAnimated(value); }
};

}  // namespace Orvik::UI
