/*
 * Opens a wave in two stages. Numbering, experience level, analytics, abilities, gold and the HUD
 * are dealt with at once; freeing the punch meter, marking the wave active and firing Out wait
 * until the graph is no longer paused. The wave number travels in the flow, so each BeginWave
 * continues from the one before.
 */
#include "game/flow/begin_wave.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/format.h"
#include "game/abilities/i_ability_wave_begin.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent_income.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/core/runtime.h"
#include "game/flow/location.h"
#include "game/flow/wave_flow.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wave_indicator.h"

namespace Orvik::RuntimeFlow {

void BeginWave::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        // Written before the copy is made, so the routine's flow carries this node on to the nodes
        // after Out.
        flow.WriteParameter(kBeginWave, engine::Ref<BeginWave>(this));
        Location& level = GraphAs<Location>();
        ::Runtime::Instance()->StartRoutine(Begin(this, &level, std::make_shared<engine::Flow>(flow.Copy())));
    });
    _out = AddFlowOutput("Out");
}

engine::Routine BeginWave::Begin(engine::Ref<BeginWave> self, engine::Ref<Location> level,
                                 std::shared_ptr<engine::Flow> flow) {
    ::Runtime& runtime = *::Runtime::Instance();
    // The number of waves begun so far: 0 here makes this wave 1.
    const int count = flow->ReadParameter<int>(kCountWave);
    const int expLevel = runtime.CurrentExpLevel();
    // The bounds test comes first, as the level can pass the end of the list: with 3 entries,
    // level 3 has no goal left. A kill count equal to the goal raises the level and starts
    // counting again from 0.
    if (expLevel < static_cast<int>(runtime.enemiesToLevelUp.size()) &&
        runtime.KilledEnemiesAtWave() == runtime.enemiesToLevelUp[static_cast<size_t>(expLevel)]) {
        runtime.SetCurrentExpLevel(expLevel + 1);
        runtime.SetKilledEnemiesAtWave(0);
    }
    Character* hero = level->Character();
    if (hero) hero->SetIsGod(false);
    const int location = static_cast<int>(runtime.currentLocationID);
    using Orvik::Analytics::AnalyticsAggregator;
    AnalyticsAggregator::Instance()->LogToAmp(
        engine::Format("location_{0}_wave_{1}_start", location, count + 1),
        {{"attempts_count", std::to_string(AnalyticsAggregator::GetAttemptsCountForLocation(location))},
         {"session_count", std::to_string(AnalyticsAggregator::SessionsCount())}});
    if (hero)
        hero->ForEachAbility<IAbilityWaveBegin>(
            [hero](IAbilityWaveBegin& ability) { ability.BeginWave(*hero); });
    runtime.CurrentWave = count + 1;
    int gold = self->coins;
    // A hero without this talent, or no hero at all, leaves the node's own coins as the gold.
    if (const TalentIncome* income = hero ? hero->HasAbility<TalentIncome>() : nullptr)
        gold = income->BoostIncome(self->coins);
    Drop::Instance()->InitWave(gold);
    if (auto* indicator = Orvik::UI::UIManager::Instance()->GetScreen<Orvik::UI::WaveIndicator>())
        indicator->ShowIndicator();
    flow->WriteParameter(kCountWave, count + 1);

    co_await WhileGraphPaused(level);
    if (!self || !level) co_return;
    // Fetched again because the hero may have changed or gone during the pause.
    hero = level->Character();
    if (SuperPunchMeter* meter = hero ? hero->superPunchMeter() : nullptr) meter->UnFreeze();
    // Set before Out fires, so the nodes that follow find the wave already active.
    level->SetIsWaveActive(true);
    self->_out->Fire(*flow);
}

}  // namespace Orvik::RuntimeFlow
