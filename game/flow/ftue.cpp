/*
 * Flow entering "In" starts a routine, and a completed run fires exactly one of the three outputs.
 * The tutorial object is decided first and apart from the session state, so a later session can
 * still get it on its way to "Normal" or "Hard". The session state then picks the branch, each
 * with its own wait before the output.
 */
#include "game/flow/ftue.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/core/runtime.h"
#include "game/flow/eye.h"
#include "game/flow/ftue_game.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void FTUE::RegisterPorts() {
    GraphAs<Location>();
    _fute = AddFlowOutput("FTUE");
    _normal = AddFlowOutput("Normal");
    _hard = AddFlowOutput("Hard");
    // The output fires after a wait, when this handler has already returned, so the routine gets
    // its own copy of the flow.
    AddFlowInput("In", [this](engine::Flow& flow) { StartRoutine(Process(flow.Copy())); });
}

engine::Routine FTUE::Process(engine::Flow flow) {
    Location& location = GraphAs<Location>();
    engine::Ref<Character> hero = location.Character();

    Inventory& inventory = *Inventory::Instance();
    if (inventory.completion.Value().level <= 1 && !inventory.ftueStages.Value().firstTutorial) {
        // Under the street, so it goes with the level.
        ::World* world = location.World();
        engine::GameObject::Create("[FTUE]", world ? world->transform() : nullptr)->AddComponent<FTUEGame>();
    }

    if (inventory.ftueState.Value() == Inventory::FTUEState::FIRST_SESSION) {
        ::Runtime* runtime = location.Runtime();
        if (runtime) runtime->SetIsMuteRuntimeSound(false);
        co_await engine::Seconds(wait);
        Orvik::UI::UIManager::Instance()->inputAllowed = true;
        // The wait can span many frames, so the runtime is asked for again instead of trusting the
        // earlier pointer.
        if ((runtime = location.Runtime())) runtime->inputEnabled = true;
        engine::AudioManager::ChangePlaylistByName("game");
        if (hero) hero->LoadSave();
        Orvik::FX::DamageVisualizer::Instance()->SetActive(true);
        Eye& eye = *Eye::Instance();
        eye.EndProxy(eye.lobbyExitDuration);
        _fute->Fire(flow);
        // Without this return a first session would fire a second output 0.2 seconds later.
        co_return;
    }
    co_await engine::Seconds(0.2);
    if (location.isHard)
        _hard->Fire(flow);
    else
        _normal->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
