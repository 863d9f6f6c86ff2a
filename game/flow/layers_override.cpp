/*
 * Hands this node itself down the flow as a parameter, so that the nodes after it can look up a
 * layer by enemy kind.
 */
#include "game/flow/layers_override.h"

#include "engine/core/ref.h"

namespace Orvik::RuntimeFlow {

void LayersOverride::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        flow.WriteParameter(kLayersOverride, engine::Ref<LayersOverride>(this));
        _out->Fire(flow);
    });
    // The input's lambda reads _out through this when it runs, so assigning it here is early
    // enough.
    _out = AddFlowOutput("Out");
}

bool LayersOverride::HasLayer(Orvik::Data::EnemiesData::ItemID key, int& layer) const {
    for (const LayerEnemy& entry : layersOverrides)
        if (entry.enemy == key) {
            layer = entry.layer;
            return true;
        }
    layer = 0;
    return false;
}

int LayersOverride::GetLayer(Orvik::Data::EnemiesData::ItemID key) const {
    int layer = 0;
    return HasLayer(key, layer) ? layer : -1;
}

}  // namespace Orvik::RuntimeFlow
