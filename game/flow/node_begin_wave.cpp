/*
 * Runs the opening of a wave as one routine, from the hero's abilities through the boss
 * announcement and the gold to the HUD. The routine can be suspended at the boss waits and at the
 * pause wait, so it holds the level by reference and fetches the hero again after them. The wave
 * counts as active only at the very end.
 */
#include "game/flow/node_begin_wave.h"

#include <cmath>

#include "engine/core/statics.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/i_ability_wave_begin.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent_income.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/flow/location.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/wave_flow.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"

namespace Orvik::RuntimeFlow {

bool NodeBeginWave::IsBossFight = false;

namespace {
engine::StaticReset resetBossFight{[] { NodeBeginWave::IsBossFight = false; }};

float RoundTripTime() {
    Orvik::UI::UIManager* ui = Orvik::UI::UIManager::Instance();
    if (::Notifications* banners = ui ? ui->notifications.get() : nullptr) return banners->RoundTripTime();
    // Without a banner object the same wait is worked out from fixed values, so a boss wave keeps
    // its pauses.
    return ::Notifications::RoundTripTimeOf(0.5f, 2);
}

}  // namespace

std::optional<Orvik::Data::EnemiesData::ItemID> NodeBeginWave::FirstBossKey(
    const Orvik::Data::LevelScript& level) {
    for (const Orvik::Data::WaveScript& wave : level.waves) {
        if (!wave.isBossFight) continue;
        for (const auto& command : wave.commands)
            if (const auto* spawn = dynamic_cast<const NodeSpawnGroupEnemy*>(command.get())) {
                // The first spawn command decides: when it is empty, later commands and later boss
                // waves are not searched.
                if (spawn->enemies.empty()) return std::nullopt;
                return spawn->enemies.front().key;
            }
        return std::nullopt;
    }
    return std::nullopt;
}

engine::Routine NodeBeginWave::Launch(engine::Flow&, Location* graph) {
    const engine::Ref<Location> level(graph);
    if (Character* hero = graph ? graph->Character() : nullptr) {
        // Undoes the SetIsGod(true) that NodeEndWave leaves on the hero between waves.
        hero->SetIsGod(false);
        hero->ForEachAbility<IAbilityWaveBegin>(
            [hero](IAbilityWaveBegin& ability) { ability.BeginWave(*hero); });
    }

    IsBossFight = owner->isBossFight;
    if (IsBossFight) {
        // The announcer comes between two equal waits: with a round trip of 1.5 s, the counters
        // below are set about 3 s after launch. Other waves skip both waits.
        co_await engine::Seconds(RoundTripTime());
        if (Orvik::UI::UIManager* ui = Orvik::UI::UIManager::Instance()) ui->ShowBossAnnouncer(owner->boss);
        co_await engine::Seconds(RoundTripTime());
    }

    ::Runtime* runtime = ::Runtime::Instance();
    if (runtime) {
        runtime->CurrentWave = owner->waveIndex;
        runtime->CurrentEnemies = owner->enemiesOnLevel;
    }

    int gold = owner->waveReward;
    // Cycle 0 keeps the plain reward. Later cycles round toward zero, so 12.9 becomes 12.
    if (const int cycle = runtime ? runtime->GamePlus() : 0; cycle > 0)
        gold = static_cast<int>(
            std::trunc(Orvik::Data::DB::Instance()->gamePlus()->waveCoinsReward.CalculateValue(gold, cycle)));
    // The boss waits may have outlived the graph or the hero, so the pointers from before them are
    // not reused.
    Location* live = level.get();
    Character* hero = live ? live->Character() : nullptr;
    // Comes after the cycle's scaling, so the talent boosts the scaled amount.
    if (hero)
        if (const TalentIncome* income = hero->HasAbility<TalentIncome>()) gold = income->BoostIncome(gold);
    Drop::Instance()->InitWave(gold);

    Orvik::UI::UIManager* ui = Orvik::UI::UIManager::Instance();
    if (Orvik::UI::WaveIndicator* indicator = ui->GetScreen<Orvik::UI::WaveIndicator>())
        indicator->ShowIndicator();
    // Only a combo of 5 hits or more brings its counter back at the wave's start.
    if (const AbilityComboCounter* combo = hero ? hero->HasAbility<AbilityComboCounter>() : nullptr;
        combo && combo->CurrentHitsCount() > 4)
        if (Orvik::UI::ComboCounter* counter = ui->comboCounter.get()) counter->Show();

    co_await WhileGraphPaused(level);

    // Fetched once more, since the level can go away during the pause.
    live = level.get();
    hero = live ? live->Character() : nullptr;
    if (SuperPunchMeter* meter = hero ? hero->superPunchMeter() : nullptr) meter->UnFreeze();
    if (live) live->SetIsWaveActive(true);
}

}  // namespace Orvik::RuntimeFlow
