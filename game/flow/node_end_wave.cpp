/*
 * Closes a wave once no enemy is alive and the hero's possible death is settled. It first stops
 * the fight (hero, meter, HUD, active flag), then either collects the drops and pauses before the
 * next wave or, after the last wave, plays the level's ending. The routine is suspended many
 * times, so the level and the hero are held by reference and checked again after waits.
 */
#include "game/flow/node_end_wave.h"

#include "engine/audio/audio_manager.h"
#include "engine/graph/flow.h"
#include "game/abilities/i_ability_level_end.h"
#include "game/abilities/i_ability_wave_end.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/flow/location.h"
#include "game/flow/wave_flow.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"
#include "game/ui/widget_wave.h"

namespace Orvik::RuntimeFlow {

namespace {

// Either element can be missing; each is hidden on its own.
void HideCounters(Orvik::UI::UIManager& ui) {
    if (Orvik::UI::WaveIndicator* indicator = ui.GetScreen<Orvik::UI::WaveIndicator>())
        indicator->HideIndicator();
    if (Orvik::UI::ComboCounter* combo = ui.comboCounter.get()) combo->Hide();
}

void HideWaveWidget(Orvik::UI::UIManager& ui) {
    if (Orvik::UI::WidgetWave* widget = ui.GetScreen<Orvik::UI::WidgetWave>()) widget->Hide();
}

}  // namespace

engine::Routine NodeEndWave::Launch(engine::Flow& flow, Location* graph) {
    const engine::Ref<Location> level(graph);
    while (level && AnyEnemyAlive(*level)) co_await engine::NextFrame();
    if (!level) co_return;

    // Stays empty when the level has no hero; then only the graph's pause holds the loop below.
    const engine::Ref<Character> hero(level->Character());
    // A hero who fell with the last enemy leaves the wave's end to the death's road: it holds the
    // graph while the revive is offered and until the hero stands again; a lost level ends on
    // the defeat screen, never behind the coin counter.
    for (;;) {
        // Once the level is lost this routine just idles until the level is gone, so none of the
        // steps below run.
        if (::Runtime* runtime = ::Runtime::Instance(); runtime && runtime->hasDied) {
            while (level) co_await engine::NextFrame();
            co_return;
        }
        const Character* live = hero.get();
        if (!level || !(level->IsPaused() || (live && live->IsDead()))) break;
        co_await engine::NextFrame();
    }
    if (!level) co_return;
    if (Character* live = hero.get()) {
        // Stays on until NodeBeginWave clears it; the meter's Freeze is likewise undone there by
        // UnFreeze.
        live->SetIsGod(true);
        if (SuperPunchMeter* meter = live->superPunchMeter()) meter->Freeze();
        live->ForEachAbility<IAbilityWaveEnd>([live](IAbilityWaveEnd& ability) { ability.EndWave(*live); });
    }
    // Keeps this wave's layers from carrying over to the next one on the same flow.
    flow.RemoveParameter("LAYERS_OVERRIDE");
    Orvik::UI::UIManager& ui = *Orvik::UI::UIManager::Instance();
    HideCounters(ui);
    level->SetIsWaveActive(false);

    const Orvik::Data::LevelScript& script = *wave->level;
    const bool bonus = script.type == Orvik::Data::LevelType::Bonus;
    // Wave indices start at 0, so in a level of 3 waves the last is 2.
    const bool last = wave->waveIndex == static_cast<int>(script.waves.size()) - 1;

    if (!last) {
        // A bonus level waits before it collects, leaving the drops out for the delay; the others
        // collect first and then wait. Both delays run in real time, so the game's time scale
        // doesn't stretch them.
        if (bonus) {
            co_await engine::SecondsRealtime(Drop::Instance()->WaveDelay());
            Drop::Instance()->CollectWaveDrops();
        } else {
            Drop::Instance()->CollectWaveDrops();
            co_await engine::SecondsRealtime(Drop::Instance()->endWaveBonusDelay);
        }
        if (wave->isBossFight)
            if (::Notifications* banners = ui.notifications.get()) banners->ShowWave("BOSS DEFEATED");
        engine::AudioManager::PlaySound("wave_cleared");
        co_await WhileGraphPaused(level);
        co_await engine::Seconds(Orvik::Data::DB::Instance()->sharedGameData()->delayBetweenWaves);
        // Input is given back only after the pause and the delay between waves are over.
        if (::Runtime* runtime = ::Runtime::Instance()) runtime->inputEnabled = true;
        ui.inputAllowed = true;
        co_return;
    }

    // Between waves the counter is only hidden; at the level's end its count is reset too.
    if (Orvik::UI::ComboCounter* combo = ui.comboCounter.get()) {
        combo->Reset();
        combo->Hide();
    }
    // The bonus test comes first, so a boss wave in a bonus level takes the bonus delay. An
    // ordinary last wave collects at once.
    if (bonus)
        co_await engine::SecondsRealtime(Drop::Instance()->endWaveBonusDelay);
    else if (wave->isBossFight)
        co_await engine::SecondsRealtime(Drop::Instance()->endWaveBossLevelDelay);
    Drop::Instance()->CollectWaveDrops();
    if (Character* live = hero.get())
        live->ForEachAbility<IAbilityLevelEnd>(
            [live](IAbilityLevelEnd& ability) { ability.EndLevel(*live); });

    ui.GoToComposition(Orvik::UI::Composition::GAME_ONLY_MONEY_COUNTER);
    // Levels of the Ability type skip the hero's ending and go straight to hiding the wave widget.
    if (script.type != Orvik::Data::LevelType::Ability) {
        co_await WaitUntilCanFlyAway(hero);
        if (Character* live = hero.get()) {
            live->DeactivateSwings();
            live->SetDropPunchCount(0);
            live->SetUserInputIgnore(true);
            live->SetIsGod(true);
        }
        co_await engine::Seconds(0.5);
        // The hero is looked up again after each wait, so one who is gone by then skips the
        // remaining steps.
        if (Character* live = hero.get()) {
            // The dance runs as the hero's own routine and is awaited, so the pose starts only
            // after it.
            engine::RoutineHandle dance = live->StartRoutine(live->PlayDanceAtTheLevelEnd());
            co_await dance;
        }
        if (Character* live = hero.get()) {
            engine::RoutineHandle pose = live->StartRoutine(live->ToHeroPose(true, true));
            co_await pose;
        }
    }
    HideWaveWidget(ui);
    co_await WhileGraphPaused(level);
}

}  // namespace Orvik::RuntimeFlow
