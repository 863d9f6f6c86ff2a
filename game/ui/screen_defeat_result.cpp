#include "game/ui/screen_defeat_result.h"

#include <string>
#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_progression.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/node_begin_wave.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::UI {

void ScreenDefeatResult::InitializeScreen() {
    if (engine::Button* button = _continueButton.get())
        button->onClick.AddListener([] {
            if (::Runtime* runtime = ::Runtime::Instance()) runtime->GoToMenu();
        });
}

namespace {

// The health left to the level's first enemy, as the boss fight's lost result names it.
std::string FirstEnemyHealth(const ::Runtime& runtime) {
    const Orvik::RuntimeFlow::Location* location = runtime.CurrentLocation();
    if (!location || location->Enemies().empty()) return "0";
    Orvik::RuntimeFlow::Enemy* first = location->Enemies().front().get();
    return first ? engine::Format("{0}", first->Health().CurrentValue()) : "0";
}

void ReportBossLoss() {
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) return;
    const auto& script = Orvik::Data::DB::Instance()->progression()->GetLevel(runtime->CurrentLevel);
    const auto boss = Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(script);
    if (!boss) {
        engine::Log::Error("ScreenDefeatResult: the level's boss wave spawns no enemy; no boss result sent");
        return;
    }
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
        "Boss_fight_result", {{"boss_name", std::string(engine::EnumName(*boss).value_or("None"))},
                              {"boss_result", "lost"},
                              {"boss_win_hp", FirstEnemyHealth(*runtime)}});
}

}  // namespace

void ScreenDefeatResult::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    if (Orvik::RuntimeFlow::NodeBeginWave::IsBossFight) ReportBossLoss();
}

}  // namespace Orvik::UI
