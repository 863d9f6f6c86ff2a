#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "game/data/enemies_data.h"

namespace Orvik::RuntimeFlow {

// Side-queue layers by enemy kind for a wave built in the level graph, handed down the flow as
// "LAYERS_OVERRIDE" until the wave ends.
class LayersOverride : public engine::FlowNode {
public:
    static constexpr const char* kLayersOverride = "LAYERS_OVERRIDE";

    struct LayerEnemy {
        Orvik::Data::EnemiesData::ItemID enemy = Orvik::Data::EnemiesData::ItemID::Fighter;
        int layer = 0;
        void Reflect(engine::Fields& f) {
            f("enemy", enemy);
            f("layer", layer);
        }
    };

    void RegisterPorts() override;
    void Reflect(engine::Fields& f) { f("layersOverrides", layersOverrides); }

    // The layer of the first entry for the kind.
    bool HasLayer(Orvik::Data::EnemiesData::ItemID key, int& layer) const;
    // That layer, or -1 without an entry.
    int GetLayer(Orvik::Data::EnemiesData::ItemID key) const;

    std::vector<LayerEnemy> layersOverrides;

private:
    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
