#pragma once

#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// Waits until every enemy of the level is dead (run with the wave runner).
class NodeWaitKillAll : public Orvik::Data::LevelNode {
public:
    NodeWaitKillAll() = default;
    explicit NodeWaitKillAll(Orvik::Data::WaveScript* owner) : owner(owner) {}

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::WaitKillAll;
    Orvik::Data::WaveScript* owner = nullptr;
};

}  // namespace Orvik::RuntimeFlow
