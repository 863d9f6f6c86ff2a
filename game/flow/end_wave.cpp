/*
 * Closes a wave once no enemy is alive: it freezes the punch meter, tells the hero's abilities,
 * collects the drops and fires "Out". The node wired behind decides the ending: before a
 * ResultSequence the hero takes its pose, before another node the wave-cleared banner shows,
 * followed by a level-up when one is due. The routines run on Runtime and hold references to node
 * and level, which they test again after waits. The flow is stored in the node because Finish
 * fires it from a routine of its own.
 */
#include "game/flow/end_wave.h"

#include "engine/audio/audio_manager.h"
#include "engine/math/quaternion.h"
#include "game/abilities/i_ability_wave_end.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent_inspiration.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/flow/layers_override.h"
#include "game/flow/location.h"
#include "game/flow/result_sequence.h"
#include "game/flow/wave_flow.h"
#include "game/ui/notifications.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

// The kill count must match exactly. With a table of {5, 12}, level 1 is due at 12 kills but not
// at 11 or 13, and level 2 is past the end, so nothing is due.
bool LevelUpDue() {
    const ::Runtime& runtime = *::Runtime::Instance();
    const int level = runtime.CurrentExpLevel();
    return level < static_cast<int>(runtime.enemiesToLevelUp.size()) &&
           runtime.KilledEnemiesAtWave() == runtime.enemiesToLevelUp[static_cast<size_t>(level)];
}

::Notifications* Banners() {
    return Orvik::UI::UIManager::Instance()->notifications.get();
}

// The UI and the runtime each keep an input flag; they are switched together here so that they
// agree.
void SetInput(bool on) {
    Orvik::UI::UIManager::Instance()->inputAllowed = on;
    ::Runtime::Instance()->inputEnabled = on;
}

}  // namespace

void EndWave::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        Location& level = GraphAs<Location>();
        ::Runtime::Instance()->StartRoutine(End(this, &level, std::make_shared<engine::Flow>(flow.Copy())));
    });
    _out = AddFlowOutput("Out");
}

engine::Routine EndWave::End(engine::Ref<EndWave> self, engine::Ref<Location> level,
                             std::shared_ptr<engine::Flow> flow) {
    while (level && AnyEnemyAlive(*level)) co_await engine::Seconds(1);
    if (!self || !level) co_return;

    const engine::Ref<Character> hero(level->Character());
    if (Character* live = hero.get()) {
        if (SuperPunchMeter* meter = live->superPunchMeter()) meter->Freeze();
        live->ForEachAbility<IAbilityWaveEnd>([live](IAbilityWaveEnd& ability) { ability.EndWave(*live); });
    }
    flow->WriteParameter(kEndWave, self);
    // A null override is written on purpose: it replaces one that the copied flow may still carry
    // from an earlier node.
    flow->WriteParameter(LayersOverride::kLayersOverride, engine::Ref<LayersOverride>());
    self->_flow = flow;
    level->SetIsWaveActive(false);
    if (Character* live = hero.get()) live->SetIsGod(true);

    // Looked up before any banner or drop, because the type of the next node selects the ending.
    const engine::Node* next = level->GetFirstConnectedNode(*self->_out);
    if (!next) {
        self->Fail("an end-wave node needs a node after it");
        co_return;
    }
    Drop& drop = *Drop::Instance();
    if (!dynamic_cast<const ResultSequence*>(next)) {
        const float delay = drop.WaveDelay();
        drop.CollectWaveDrops();
        co_await engine::Seconds(delay);
        if (!self || !level) co_return;
        ::Notifications* banners = Banners();
        if (banners) banners->ShowWaveCleared();
        engine::AudioManager::PlaySound("wave_cleared");
        // Waits for the banner's full round trip, so the next banner or wave does not overlap it;
        // without banners there is nothing to wait for.
        co_await engine::Seconds(banners ? banners->RoundTripTime() : 0);
        if (!self || !level) co_return;
        if (LevelUpDue()) {
            co_await LevelUp(self, level);
            co_return;
        }
        ::Runtime::Instance()->StartRoutine(Finish(self, level));
        co_return;
    }

    drop.CollectWaveDrops();
    co_await engine::Seconds(drop.WaveDelay());
    if (!self || !level) co_return;
    co_await WaitUntilCanFlyAway(hero);
    if (Character* live = hero.get()) {
        // The pose runs as the hero's own routine and is awaited, so the four seconds below count
        // from its end.
        engine::RoutineHandle pose = live->StartRoutine(live->ToHeroPose(false, true));
        co_await pose;
    }
    co_await engine::Seconds(4);
    // The graph may have been paused during the waits; the output is held back until it runs
    // again.
    co_await WhileGraphPaused(level);
    if (!self || !level) co_return;
    self->_out->Fire(*self->_flow);
}

// Nothing offers the level-up's choice of an ability: it resolves as none once its banner has
// shown, or the wave would never end.
engine::Routine EndWave::LevelUp(engine::Ref<EndWave> self, engine::Ref<Location> level) {
    // Input stays off until the banner has finished, then opens before Finish starts.
    SetInput(false);
    if (Character* hero = level->Character())
        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::LevelUP, hero->transform()->position(),
                                            hero->transform());
    co_await engine::Seconds(0.2);
    if (!self || !level) co_return;
    ::Notifications* banners = Banners();
    if (banners) banners->ShowLevelUp();
    co_await engine::Seconds(banners ? banners->RoundTripTime() : 0);
    if (!self || !level) co_return;
    SetInput(true);
    ::Runtime::Instance()->StartRoutine(Finish(self, level));
}

engine::Routine EndWave::Finish(engine::Ref<EndWave> self, engine::Ref<Location> level) {
    // References are tested after this wait and not before, since a pause can last long enough for
    // the level to be left.
    co_await WhileGraphPaused(level);
    if (!self || !level) co_return;
    self->_out->Fire(*self->_flow);
    SetInput(true);
    Character* hero = level->Character();
    // The heal comes after the output has fired, and only for a hero that has this talent.
    if (TalentInspiration* inspiration = hero ? hero->HasAbility<TalentInspiration>() : nullptr)
        inspiration->Heal(*hero);
}

}  // namespace Orvik::RuntimeFlow
