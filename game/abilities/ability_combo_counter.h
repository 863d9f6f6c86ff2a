#pragma once

#include "engine/assets/fields.h"
#include "game/abilities/ability.h"

namespace Orvik::RuntimeFlow {

// The count of the hero's consecutive hits, held by the ability every hero carries under
// COMBO_COUNTER; the punch and thrown props add to it, a hit taken resets it. The HUD counter it
// drives joins with the HUD's own work.
class AbilityComboCounter : public Ability {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("hitsToShow", hitsToShow);
        f("discardTime", discardTime);
        f("beginWaveDelay", beginWaveDelay);
    }

    // The base add step, then a fresh combo.
    void OnAdd(Character& character, bool playAddFx) override;

    int CurrentHitsCount() const { return currentHitsCount; }
    // Counts only in the in-game HUD and only a changed value; a count above 0 restarts the
    // discard timer.
    void SetCurrentHitsCount(int value);
    // The 1-based step of the combo reached last.
    int CountCombo() const { return countCombo; }
    // A fresh combo: no hits, no step, the discard timer cleared.
    void Setup();

    int hitsToShow = 4;
    float discardTime = 2;     // seconds without a hit before the combo is lost
    float beginWaveDelay = 2;  // seconds of grace at the start of a combo or a wave
    float passedDiscardTime = 0;
    int currentHitsCount = 0;
    bool blockDiscardTime = false;
    float passedBeginWaveDelay = 0;
    bool showed = false;
    bool countingBeginDelay = false;

private:
    int countCombo = 0;
};

}  // namespace Orvik::RuntimeFlow
