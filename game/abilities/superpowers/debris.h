#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Orvik::RuntimeFlow {

// The super punch's shock wave in the street: a crack and flying stones. The superpower keeps no
// hold on it, so it ends itself after its lifetime.
class Debris : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("stones", stones);
        f("crack", crack);
        f("lifetime", lifetime);
        f.Method("DeactivateStonesAndCrack", &Debris::DeactivateStonesAndCrack);
    }

    void Start() override;

    // Bound in data to an event of the object that carries it.
    void DeactivateStonesAndCrack();

    engine::Ref<engine::GameObject> stones;
    engine::Ref<engine::GameObject> crack;
    float lifetime = 3;  // seconds of game time; 0 or less keeps the object
};

}  // namespace Orvik::RuntimeFlow
