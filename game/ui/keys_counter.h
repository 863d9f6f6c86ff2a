#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "game/ui/counter.h"

namespace Orvik::UI {

// The player's saved keys in the in-level UI; flying keys aim at the world point under it.
class KeysCounter : public Counter {
public:
    void Reflect(engine::Fields& f);

    void Start() override;
    engine::Vector3 WorldPosition() { return WorldPointUnder(_rootCanvas); }

    engine::Ref<engine::Canvas> _rootCanvas;
};

}  // namespace Orvik::UI
