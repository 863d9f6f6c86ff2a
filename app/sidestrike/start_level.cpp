#include "app/sidestrike/start_level.h"

#include "engine/core/log.h"
#include "game/save/inventory.h"

namespace sidestrike {

void StartLevel::Apply(int level) {
    Inventory* inventory = Inventory::Instance();
    if (!inventory) {
        engine::Log::Error("--level: the save is not open; the game starts where its save is");
        return;
    }
    inventory->SetCompletion(level - 1, 0, 0);
    if (level > 1) {
        // A player past the first level has seen its tutorial and been given an A/B group; a save
        // at a later level without one reads as an old player's, and start-up wipes it.
        inventory->ftueState.SetValue(Inventory::FTUEState::NONE);
        if (inventory->ABGroupSprint20.Value() == -1) inventory->ABGroupSprint20.SetValue(1);
    }
    engine::Log::Info("--level: the save is set to " + std::to_string(level - 1) + " levels done");
}

}  // namespace sidestrike
