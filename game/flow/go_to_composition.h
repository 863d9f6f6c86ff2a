#pragma once

#include "engine/assets/fields.h"
#include "engine/graph/flow_node.h"
#include "game/ui/composition.h"

namespace Orvik::RuntimeFlow {

// Switches the UI to `composition` and leads the flow on at once. At the level set for the no-ads
// offer, while the player owns no no-ads and has not seen it, the offer is shown instead, once.
class GoToComposition : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) { f("composition", composition); }

    void RegisterPorts() override;

    Orvik::UI::Composition composition = Orvik::UI::Composition::NONE;

private:
    // Whether this visit shows the no-ads offer.
    static bool OfferDue();

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
