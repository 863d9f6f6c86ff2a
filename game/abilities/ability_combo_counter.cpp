/*
 * Tracks a hit combo: SetCurrentHitsCount takes the new total, drives the on-screen counter and
 * picks the matching progression step, while UpdateAbility measures the time without a hit and
 * clears the combo through Setup. EndWave freezes that clock and BeginWave lets it run again after
 * a delay, so a combo can survive the gap between waves.
 */
#include "game/abilities/ability_combo_counter.h"

#include "engine/assets/field_context.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "game/combat/character.h"
#include "game/ui/announcer.h"
#include "game/ui/combo_counter.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void AbilityComboCounter::Reflect(engine::Fields& f) {
    Ability::Reflect(f);
    f("progression", progression);
    f("hitsToShow", hitsToShow);
    f("discardTime", discardTime);
    f("beginWaveDelay", beginWaveDelay);
    if (engine::ReadContext* ctx = f.reading()) {
        if (progression.empty()) ctx->Fail("progression: the combo has no steps");
        if (progression.back().hitsCount <= 0)
            ctx->Fail(engine::Format("progression: the last step counts {0} hits; it must be above 0",
                                     progression.back().hitsCount));
        // Strictly rising counts let at most one step match a total and make the last step the
        // highest. Counts of 5, 10, 10 are reported at index 2.
        for (size_t i = 1; i < progression.size(); ++i)
            if (progression[i].hitsCount <= progression[i - 1].hitsCount)
                ctx->Fail(
                    engine::Format("progression[{0}]: {1} hits does not rise above the step before ({2})", i,
                                   progression[i].hitsCount, progression[i - 1].hitsCount));
    }
}

void AbilityComboCounter::OnAdd(Character& hero, bool playAddFx) {
    Ability::OnAdd(hero, playAddFx);
    character = &hero;
    Setup();
}

void AbilityComboCounter::SetCurrentHitsCount(int value) {
    auto* ui = Orvik::UI::UIManager::Instance();
    if (!ui || ui->CurrentComposition() != Orvik::UI::Composition::GAME_HUD_MAIN) return;
    // A repeated total returns here and so does not restart the discard clock.
    if (value == currentHitsCount) return;
    currentHitsCount = value;
    Orvik::UI::ComboCounter* hud = ui->comboCounter.get();
    if (value == hitsToShow) {
        if (hud) hud->Show();
        showed = true;
    } else if (!showed) {
        // Hits made before the counter shows still restart the clock.
        if (currentHitsCount > 0) passedDiscardTime = 0;
        return;
    }
    if (hud) hud->UpdateCounter(currentHitsCount, MaxHits());
    for (size_t i = 0; i < progression.size(); ++i) {
        const ComboCounterProgression& step = progression[i];
        if (step.hitsCount != currentHitsCount) continue;
        // One-based and kept between steps: with steps at 5 and 10, a total of 10 gives 2, and 11
        // leaves it at 2.
        countCombo = static_cast<int>(i) + 1;
        if (!hud) continue;
        hud->IncreaseTextSize();
        hud->SetGradient(step.gradient);
        if (step.hasAnnouncer)
            if (Orvik::UI::Announcer* announcer = ui->announcer.get()) {
                announcer->Init(step.announcer);
                announcer->Fly();
            }
    }
    if (currentHitsCount > 0) passedDiscardTime = 0;
}

void AbilityComboCounter::Setup() {
    passedDiscardTime = 0;
    currentHitsCount = 0;
    countCombo = 0;
    // A reset during the delay that BeginWave started must not restart that delay.
    if (!countingBeginDelay) {
        blockDiscardTime = false;
        passedBeginWaveDelay = 0;
    }
    showed = false;
    auto* ui = Orvik::UI::UIManager::Instance();
    if (Orvik::UI::ComboCounter* hud = ui ? ui->comboCounter.get() : nullptr) {
        hud->Hide();
        hud->Reset();
    }
}

void AbilityComboCounter::UpdateAbility(Character&) {
    if (currentHitsCount <= 0 || blockDiscardTime) return;
    const auto frame = static_cast<float>(engine::Time::deltaTime());
    if (passedBeginWaveDelay < beginWaveDelay) {
        passedBeginWaveDelay += frame;
        return;
    }
    countingBeginDelay = false;
    // Tested before the frame is added, so with a discardTime of 3 and frames of 0.5, six frames
    // fill the clock and the seventh clears the combo.
    if (passedDiscardTime >= discardTime) Setup();
    passedDiscardTime += frame;
}

void AbilityComboCounter::EndWave(Character&) {
    blockDiscardTime = true;
}

void AbilityComboCounter::BeginWave(Character&) {
    countingBeginDelay = true;
    blockDiscardTime = false;
    passedBeginWaveDelay = 0;
}

}  // namespace Orvik::RuntimeFlow
