#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow_node.h"
#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {

// The older landing: the hero appears at a fixed point of the street plane with a landing effect
// and a shake. Then the fight is handed over at once: "Out" with a new flow, both input gates open.
class LandingCharacter : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("character", character);
        f("point", point);
    }

    // A node without a hero template cannot land anyone: the graph refuses to load.
    void RegisterPorts() override;

    engine::Ref<engine::GameObject> character;
    engine::Vector2 point{0, 0};  // x and height on the street plane

private:
    engine::Routine Process();
    engine::Routine Out();

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
