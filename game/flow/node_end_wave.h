#pragma once

#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// Ends a wave once its enemies are dead (run with the wave runner). This kind names its owner `wave`.
class NodeEndWave : public Orvik::Data::LevelNode {
public:
    NodeEndWave() = default;
    explicit NodeEndWave(Orvik::Data::WaveScript* owner) : wave(owner) {}

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return wave; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { wave = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::EndWave;
    Orvik::Data::WaveScript* wave = nullptr;
};

}  // namespace Orvik::RuntimeFlow
