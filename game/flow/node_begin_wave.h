#pragma once

#include <optional>

#include "engine/assets/fields.h"
#include "game/data/enemies_data.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// Starts a wave: the abilities' wave-begin step, a boss wave's announcement, the wave's counters
// and gold, the HUD; it ends once the graph is not paused, with the wave active.
class NodeBeginWave : public Orvik::Data::LevelNode {
public:
    NodeBeginWave() = default;
    explicit NodeBeginWave(Orvik::Data::WaveScript* owner) : owner(owner) {}

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;

    // The wave that began last is a boss wave; read by the HUD's wave row and the defeat screen.
    // Kept across scene loads.
    static bool IsBossFight;
    // The boss a boss fight's result names: the first enemy of the first spawn command of the
    // level's first boss wave; none when that wave spawns nobody.
    static std::optional<Orvik::Data::EnemiesData::ItemID> FirstBossKey(
        const Orvik::Data::LevelScript& level);

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::BeginWave;
    Orvik::Data::WaveScript* owner = nullptr;
};

}  // namespace Orvik::RuntimeFlow
