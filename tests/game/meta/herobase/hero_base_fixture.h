#pragma once

#include "engine/core/scene_manager.h"
#include "game/meta/herobase/laboratory.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {

using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

// The shipped game scene in its lobby, on a save that has completed `completed` levels and seen
// every tutorial but the hero base's (whose steps keep what the test set).
class HeroBaseFixture : public UIFixture {
protected:
    void LoadMenu(int completed = 5) {
        inventory = Inventory::Instance();
        inventory->SetCompletion(completed, 0, 0);
        inventory->ftueState.SetValue(Inventory::FTUEState::NONE);
        inventory->ABGroupSprint20.SetValue(1);
        // The hero base's own steps as the test left them.
        Inventory::FTUEStages stages;
        const Inventory::FTUEStages& before = inventory->ftueStages.Value();
        stages.laboratoryButton = before.laboratoryButton;
        stages.laboratoryKeys = before.laboratoryKeys;
        stages.laboratoryTokens = before.laboratoryTokens;
        stages.laboratoryBuilding = before.laboratoryBuilding;
        stages.superpowerButton = stages.superpowerScreenSelect = stages.superpowerScreenExit = true;
        stages.superpowerUse = stages.talentsUpgrade = stages.abilityButton = stages.abilityScreenSelect =
            true;
        stages.abilityScreenExit = stages.backdash = stages.firstTutorial = true;
        stages.abilityLevelToolTip = stages.bossLevelToolTip = stages.bonusLevelToolTip = true;
        inventory->ftueStages.SetValue(stages);
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        // The save object went with the old scene; the new one reads what was saved.
        inventory = Inventory::Instance();
        manager = UIManager::Instance();
        StepUntil(
            [this] {
                return manager->inputAllowed && manager->CurrentComposition() == Composition::META_MAIN;
            },
            600);
        laboratory = Laboratory::Instance();
    }
    void SetLevel(ItemID item, int level) {
        inventory->laboratoryStatus.Value().GetItem(item).level = level;
        inventory->laboratoryStatus.Save();
    }

    Inventory* inventory = nullptr;
    UIManager* manager = nullptr;
    Laboratory* laboratory = nullptr;
};

}  // namespace ui_test
