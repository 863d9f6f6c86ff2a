/*
 * Wave command that holds the wave runner for a set time and then for as long as the graph is
 * paused, with Fault reporting a time that is NaN or too long.
 */
#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// Waits that many seconds of scaled game time (run with the wave runner).
class NodeWaitSeconds : public Orvik::Data::LevelNode {
public:
    NodeWaitSeconds() = default;
    explicit NodeWaitSeconds(Orvik::Data::WaveScript* owner) : owner(owner) {}

    void Reflect(engine::Fields& f) { f("waitSeconds", waitSeconds); }

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;
    std::string Fault(const Orvik::Data::TableEnemies* enemies) const override;

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::WaitSeconds;
    Orvik::Data::WaveScript* owner = nullptr;
    // Left at -1, the node adds no time of its own and goes straight to the pause check.
    float waitSeconds = -1;
};

}  // namespace Orvik::RuntimeFlow
