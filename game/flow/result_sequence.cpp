/*
 * Closes the level in a single routine on Runtime: it resets boosters and time, reports the
 * result, saves the completion and stops the graph. Runtime's hasDied decides between a loss and a
 * win, and only a win opens the result screens and stops Runtime's routines. The order of the
 * steps matters, because the reports read the saved completion and level time that later steps
 * overwrite or clear. A won ability level skips both the report and the completion.
 */
#include "game/flow/result_sequence.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_runner.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/level_script.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/results/screen_win_result.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"

namespace Orvik::RuntimeFlow {

namespace {
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Analytics::GAProgressionStatus;
}  // namespace

void ResultSequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow&) {
        ::Runtime* runtime = ::Runtime::Instance();
        if (!runtime) {
            engine::Log::Error("ResultSequence: no Runtime to end the level on");
            return;
        }
        runtime->StartRoutine(Result(this));
    });
}

// The saved level counts from zero: a saved 2 gives number 3, which is in the default list and
// sends "af_level_achieved3". It must run before SetCompletion advances the level, or the number
// would be one too high.
void ResultSequence::CheckNeedLogToAF() {
    const int number = Inventory::Instance()->completion.Value().level + 1;
    if (std::find(needLogOnLevels.begin(), needLogOnLevels.end(), number) != needLogOnLevels.end())
        AnalyticsAggregator::Instance()->LogToAF(engine::Format("af_level_achieved{0}", number));
}

// Reads the level from the saved completion, so it has to be called before that is advanced: a
// saved 0 is reported as "level_1". Without a Runtime or location data the title part stays empty.
void ResultSequence::LogLevelResult(GAProgressionStatus status, const std::string& result) {
    ::Runtime* runtime = ::Runtime::Instance();
    Inventory& inventory = *Inventory::Instance();
    AnalyticsAggregator& analytics = *AnalyticsAggregator::Instance();
    const std::string title =
        runtime && runtime->locationData ? runtime->locationData->Title() : std::string();
    analytics.LogGAProgressionEvent(
        {status,
         engine::Format("{0}_{1}", runtime ? runtime->currentLocationID : Orvik::Data::LocationData::ItemID{},
                        title),
         engine::Format("level_{0}", inventory.completion.Value().level + 1), inventory.Coins.Value()});
    analytics.LogToBoth("Level_finish",
                        {{"attempts_count", std::to_string(AnalyticsAggregator::GetAttemptsCountForLevel())},
                         {"level_time", std::to_string(inventory.CurrentLevelTime())},
                         {"lvl_result", result}});
}

// Each link from Runtime to the meter may be null; a break anywhere in the chain falls back to the
// saved fill, so saving the result does not wipe it.
float ResultSequence::SuperPunchFill() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    Character* hero = location ? location->Character() : nullptr;
    if (const SuperPunchMeter* meter = hero ? hero->superPunchMeter() : nullptr) return meter->fill;
    return Inventory::Instance()->completion.Value().superPunchFill;
}

// No waits: every step runs in the frame in which "In" arrives.
engine::Routine ResultSequence::Result(engine::Ref<ResultSequence> self) {
    // The result, the booster reset and what a win grants are one write: a kill between them
    // would keep a won level without its grant for good.
    engine::PrefsBatch batch;
    Inventory& inventory = *Inventory::Instance();
    for (auto& booster : inventory.boosterStatus.Value().boosters) booster.level = 0;
    inventory.boosterStatus.Save();

    ::Runtime* runtime = ::Runtime::Instance();
    const int level = runtime->CurrentLevel;
    const int wave = runtime->CurrentWave;
    TimeManager::Instance()->Reset();

    // Taken before either SetCompletion call, since the fallback is the fill stored in the
    // completion itself.
    const float fill = SuperPunchFill();
    if (runtime->hasDied) {
        LogLevelResult(GAProgressionStatus::Fail, "lost");
        // A loss keeps the level and the wave reached: level 4, wave 2 is saved as 4 and 2, where
        // a win would save 5 and 0.
        inventory.SetCompletion(level, wave, fill);
    } else {
        const Orvik::Data::LevelScript* script = runtime->LevelData();
        // A level without a script counts as an ordinary one, so its win is still reported and
        // saved.
        if (!script || script->type != Orvik::Data::LevelType::Ability) {
            // Comes before ClearLevelTime and SetCompletion, because the event carries the level's
            // time and its number.
            LogLevelResult(GAProgressionStatus::Complete, "win");
            if (self) self->CheckNeedLogToAF();
            inventory.ClearLevelTime();
            inventory.SetCompletion(level + 1, 0, fill);
        }
        Orvik::UI::UIManager& ui = *Orvik::UI::UIManager::Instance();
        // The screen opens frames later, once the fight's screens are gone: its grant is made now.
        if (auto* win = ui.GetScreen<Orvik::UI::ScreenWinResult>()) win->GrantOnWin();
        ui.GoToComposition(Orvik::UI::Composition::GAME_WIN_RESULT);
        if (auto* indicator = ui.GetScreen<Orvik::UI::WaveIndicator>()) indicator->HideIndicator();
        // This step runs on to its end; only the routines' later steps are gone.
        runtime->StopAllRoutines();
    }

    if (engine::GraphRunner* service = engine::GraphRunner::Find()) engine::Destroy(service->gameObject());
    // Stopping the graph comes last, since this node belongs to it; nothing after this line uses
    // the node.
    if (ResultSequence* node = self.get()) node->graph().Stop(true);
    co_return;
}

}  // namespace Orvik::RuntimeFlow
