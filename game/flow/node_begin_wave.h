#pragma once

#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// Starts a wave: its reward, counters and the abilities' wave-begin step (run with the wave runner).
class NodeBeginWave : public Orvik::Data::LevelNode {
public:
    NodeBeginWave() = default;
    explicit NodeBeginWave(Orvik::Data::WaveScript* owner) : owner(owner) {}

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::BeginWave;
    Orvik::Data::WaveScript* owner = nullptr;
};

}  // namespace Orvik::RuntimeFlow
