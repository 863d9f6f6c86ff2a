/*
 * Plays the script of the saved level, from the "In" port to one of two outputs. Launch starts one
 * routine on Runtime, which records the start, waits for the wave widget and then runs the
 * commands of each wave strictly one after another. When the hero can fly away, it takes control
 * and abilities from him and fires the output that fits the level type. That routine can outlive
 * the node and the location, so both are held through Refs and tested again after waits.
 */
#include "game/flow/progression_flow.h"

#include <string>

#include "engine/core/log.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_progression.h"
#include "game/flow/location.h"
#include "game/flow/wave_flow.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widget_wave.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::Analytics::AnalyticsAggregator;

// Null while there is no UI manager, no widget or only an inactive one, so a caller can poll it
// each frame until the widget shows.
Orvik::UI::WidgetWave* ActiveWaveWidget() {
    Orvik::UI::UIManager* ui = Orvik::UI::UIManager::Instance();
    Orvik::UI::WidgetWave* widget = ui ? ui->GetScreen<Orvik::UI::WidgetWave>() : nullptr;
    return widget && widget->gameObject()->activeInHierarchy() ? widget : nullptr;
}

// The monetary event goes out for the first level of a location after another one, and otherwise
// every monetaryEventLevelPeriod levels. The record is saved here: a change left in memory is lost
// at a restart, and the event would go out again.
void SendMonetaryEventWhenDue(int level, const Orvik::Data::LevelScript& script) {
    auto& record = Inventory::Instance()->analytics;
    auto& analytics = record.Value();
    analytics.currentLevelReceivedEnemies = 0;
    const int period = Orvik::Data::DB::Instance()->sharedGameData()->monetaryEventLevelPeriod;
    // With a period of 5 and the last event at level 10, level 14 sends nothing and level 15
    // sends, unless the location has changed.
    if (level >= analytics.lastLevelAnalyticsSent + period ||
        analytics.lastLocationAnalyticsSent != script.location) {
        AnalyticsAggregator::Instance()->SendMonetaryEvent();
        analytics.lastLevelAnalyticsSent = level;
        analytics.lastLocationAnalyticsSent = script.location;
    }
    // Saved even when no event was due, because the enemy counter above was reset.
    record.Save();
}

}  // namespace

void ProgressionFlow::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) { Launch(flow); });
    _end = AddFlowOutput("End");
    _ability = AddFlowOutput("Ability");
}

void ProgressionFlow::Launch(engine::Flow& flow) {
    GraphAs<Location>();
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) {
        engine::Log::Error("ProgressionFlow: no Runtime to run the waves on");
        return;
    }
    if (running_.IsRunning()) {
        engine::Log::Error(
            "ProgressionFlow: \"In\" reached the wave runner again while its waves run (the "
            "graph loops back into it); the second start is refused");
        return;
    }
    // The flow comes in by reference and the routine runs on after this call, so it gets a copy of
    // its own.
    running_ = runtime->StartRoutine(LaunchCorotine(this, flow.Copy()));
}

engine::Routine ProgressionFlow::LaunchCorotine(engine::Ref<ProgressionFlow> self, engine::Flow flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    Inventory& inventory = *Inventory::Instance();
    const int level = inventory.completion.Value().level;
    runtime->CurrentLevel = level;

    AnalyticsAggregator::Instance()->LogToBoth(
        "Level_start", {{"attempts_count", std::to_string(AnalyticsAggregator::GetAttemptsCountForLevel())}});
    // Raised after the event above, which therefore reports the count before this attempt is
    // added.
    AnalyticsAggregator::IncreaseAttemptsCountForLevel();
    // A start time already saved is kept, so a retry does not restart the level's clock.
    if (inventory.levelStartTimestamp.Value() == 0) inventory.SetLevelStartTimestamp();

    const Orvik::Data::LevelScript& script = Orvik::Data::DB::Instance()->progression()->GetLevel(level);
    SendMonetaryEventWhenDue(level, script);

    while (!ActiveWaveWidget()) co_await engine::NextFrame();
    ActiveWaveWidget()->SetWaves(static_cast<int>(script.waves.size()));

    // Empty if the node went while the widget was awaited. The commands then get a null graph, on
    // which a spawn command ends without creating anything.
    const engine::Ref<Location> location(self ? &self->GraphAs<Location>() : nullptr);
    for (const Orvik::Data::WaveScript& wave : script.waves)
        for (const auto& command : wave.commands) {
            engine::RoutineHandle running = runtime->StartRoutine(command->Launch(flow, location.get()));
            // The next command starts only when this one has ended, which is what lets a wait
            // command hold back the spawns behind it.
            co_await running;
        }

    if (!self || !location) co_return;
    const engine::Ref<Character> hero(location->Character());
    // The last wait belongs to the node: it is held while the graph is paused and ends with it.
    engine::RoutineHandle flyAway = self->StartRoutine(WaitUntilCanFlyAway(hero));
    co_await flyAway;

    if (Character* live = hero.get()) {
        live->DeactivateSwings();
        live->SetDropPunchCount(0);
        live->SetUserInputIgnore(true);
        live->SetIsGod(true);
        while (!live->Abilities().empty()) live->RemoveAbility(live->Abilities().front().get());
    }
    // Looked up again because the node may have gone during the wait above; without it no output
    // fires.
    if (ProgressionFlow* node = self.get()) {
        if (script.type == Orvik::Data::LevelType::Ability)
            node->_ability->Fire(flow);
        else
            node->_end->Fire(flow);
    }
}

}  // namespace Orvik::RuntimeFlow
