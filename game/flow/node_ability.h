/*
 * Declares a wave command that keeps its command kind and its wave, and whose launch lasts one
 * frame.
 */
#pragma once

#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::RuntimeFlow {

// A one-frame step for the abilities (run with the wave runner).
class NodeAbility : public Orvik::Data::LevelNode {
public:
    // Leaves owner null until SetOwner is called.
    NodeAbility() = default;
    // Keeps the pointer as given; the node doesn't delete the wave.
    explicit NodeAbility(Orvik::Data::WaveScript* owner) : owner(owner) {}

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::Ability;
    Orvik::Data::WaveScript* owner = nullptr;
};

}  // namespace Orvik::RuntimeFlow
