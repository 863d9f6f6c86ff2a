#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/ui/text.h"
#include "game/abilities/ability.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/abilities/i_ability_wave_begin.h"
#include "game/abilities/i_ability_wave_end.h"
#include "game/ui/announcer_info.h"

namespace Orvik::RuntimeFlow {

// The count of the hero's consecutive hits, held by the ability every hero carries under
// COMBO_COUNTER; the punch and thrown props add to it, a hit taken resets it. It drives the HUD
// combo counter: up at hitsToShow, a font step, new colours and maybe an announcement at each
// step of `progression`, gone after discardTime without a hit (once the grace time has run).
class AbilityComboCounter : public Ability,
                            public IAbilityUpdatable,
                            public IAbilityWaveEnd,
                            public IAbilityWaveBegin {
public:
    struct ComboCounterProgression {
        int hitsCount = 0;
        bool hasAnnouncer = false;
        Orvik::UI::AnnouncerInfo announcer;
        engine::VertexGradient gradient;
        void Reflect(engine::Fields& f) {
            f("hitsCount", hitsCount);
            f("hasAnnouncer", hasAnnouncer);
            f("announcer", announcer);
            f("gradient", gradient);
        }
    };

    // Data without steps, with a last step of no hits or with steps not rising is refused: the
    // HUD counter divides by the last step's count.
    void Reflect(engine::Fields& f);

    // The base add step, then a fresh combo.
    void OnAdd(Character& character, bool playAddFx) override;
    void UpdateAbility(Character& character) override;
    void EndWave(Character& character) override;
    void BeginWave(Character& character) override;

    int CurrentHitsCount() const { return currentHitsCount; }
    // Counts only in the in-game HUD and only a changed value; a count above 0 restarts the
    // discard timer.
    void SetCurrentHitsCount(int value);
    // The 1-based step of the combo reached last.
    int CountCombo() const { return countCombo; }
    // The last step's count (0 without steps).
    int MaxHits() const { return progression.empty() ? 0 : progression.back().hitsCount; }
    // A fresh combo: no hits, no step, the discard timer cleared, the HUD counter hidden.
    void Setup();

    std::vector<ComboCounterProgression> progression;
    int hitsToShow = 4;
    float discardTime = 2;     // seconds without a hit before the combo is lost
    float beginWaveDelay = 2;  // seconds of grace at the start of a combo or a wave
    float passedDiscardTime = 0;
    int currentHitsCount = 0;
    bool blockDiscardTime = false;
    float passedBeginWaveDelay = 0;
    engine::Ref<Character> character;
    bool showed = false;
    bool countingBeginDelay = false;

private:
    int countCombo = 0;
};

}  // namespace Orvik::RuntimeFlow
