#pragma once

#include "engine/graph/event_node.h"

namespace Orvik::RuntimeFlow {

// The hero died: the hero's damage intake runs Location::ExecuteEvent<CharacterDeath> with
// itself, and the death sequence is wired to "Death". The game runs on at normal speed from here,
// whatever slowed it.
class CharacterDeath : public engine::EventNode {
public:
    // The flow parameter with the hero: an engine::Ref<Character>, null when the sender was no
    // hero.
    static constexpr const char* kCharacterParameter = "char";

    void RegisterPorts() override;
    void Execute(engine::Object* sender, engine::Behaviour* agent, engine::Blackboard& blackboard) override;

private:
    engine::FlowOutput* death_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
