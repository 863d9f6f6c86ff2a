#include "game/abilities/ability_combo_counter.h"

#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void AbilityComboCounter::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    Setup();
}

void AbilityComboCounter::SetCurrentHitsCount(int value) {
    auto* ui = Orvik::UI::UIManager::Instance();
    if (!ui || ui->CurrentComposition() != Orvik::UI::Composition::GAME_HUD_MAIN) return;
    if (value == currentHitsCount) return;
    currentHitsCount = value;
    if (value == hitsToShow) showed = true;
    if (currentHitsCount > 0) passedDiscardTime = 0;
}

void AbilityComboCounter::Setup() {
    currentHitsCount = 0;
    countCombo = 0;
    passedDiscardTime = 0;
    if (!countingBeginDelay) blockDiscardTime = false;
    showed = false;
}

}  // namespace Orvik::RuntimeFlow
