#include "game/flow/hard_level_cutscene.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

using Orvik::FX::DamageVisualizer;
using Orvik::UI::UIManager;

namespace {

constexpr engine::Vector2Int kRight{1, 0};
constexpr engine::Vector2Int kLeft{-1, 0};

// The hero's first side queue facing that way holds someone.
bool SideTaken(Character& hero, int direction) {
    for (const auto& layer : hero.Layers()) {
        if (!layer || layer->direction != direction) continue;
        for (const auto& enemy : layer->enemies)
            if (enemy) return true;
        return false;
    }
    return false;
}

bool AnyAlive(const Location& location) {
    for (const auto& enemy : location.Enemies())
        if (const Enemy* live = enemy.get(); live && !live->IsDead()) return true;
    return false;
}

}  // namespace

void HardLevelCutscene::RegisterPorts() {
    GraphAs<Location>();
    _out = AddFlowOutput("Out");
    _talentOut = AddFlowOutput("TalentOut");
    AddFlowInput("BeginScene", [this](engine::Flow& flow) { Begin(flow); });
    // The lobby polls the flag; a "Start" while no lobby waits only clears it.
    AddFlowInput("Start", [this](engine::Flow&) { _isWaitStart = false; });
    AddFlowInput("StartFromTalent", [this](engine::Flow& flow) {
        _isWaitStart = false;
        Begin(flow);
    });
}

void HardLevelCutscene::Begin(engine::Flow& flow) {
    StopRoutine(processRoutine);
    processRoutine = StartRoutine(HardLobby(flow.Copy()));
}

void HardLevelCutscene::TalentOut() {
    StopRoutine(processRoutine);
    _talentOut->Fire(_flow);
}

Enemy* HardLevelCutscene::SpawnEnemy(const SpawnContainer& e, Location& location) {
    const engine::Vector3 point = location.Space().FromSpace(e.point, e.anchor);
    Enemy* enemy = location.CreateEnemy(e.key, point, -1, nullptr, false, "");
    if (!enemy) return nullptr;
    enemy->IsGod = true;
    enemy->IsDropMoney = false;
    return enemy;
}

engine::Routine HardLevelCutscene::HardLobby(engine::Flow flow) {
    _flow = flow.Copy();
    const engine::Ref<Location> level(&GraphAs<Location>());
    engine::Ref<Character> hero = level->Character();
    _isWaitStart = true;
    if (!hero) {
        Fail("the level has no hero for the hard lobby");
        co_return;
    }
    DamageVisualizer::Instance()->SetActive(false);
    hero->SetIsGod(true);
    // The landing gave the hero the lobby's controller, which holds only the idles: this lobby
    // fights, and so does the level after it.
    if (engine::Animator* animator = hero->Animator();
        animator && animator->runtimeAnimatorController() != hero->characterIngameAnimator.get()) {
        animator->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
        animator->Play("Idle");
    }

    for (const SpawnContainer& entry : enemies) {
        if (entry.anchor == ScreenSpaceAnchor::Top) continue;
        const int side = entry.anchor == ScreenSpaceAnchor::Left ? -1 : 1;
        if (!SideTaken(*hero, side) && !SpawnEnemy(entry, *level))
            engine::Log::Error(
                engine::Format("HardLevelCutscene: the level has no template for {0}; skipped", entry.key));
    }

    co_await engine::SecondsRealtime(waitFight);
    // The launch closed the UI's input and nothing on this road opens it: Play could never be
    // pressed (the lobby node's hard lobby opens it at this point too).
    UIManager::Instance()->inputAllowed = true;

    // A tap or two to the right, then to the left, until Play.
    while (_isWaitStart && hero) {
        for (const engine::Vector2Int direction : {kRight, kLeft}) {
            const int taps = engine::Random::Range(1, 3);
            for (int i = 0; i < taps && _isWaitStart && hero; ++i) {
                hero->DoAction(direction);
                co_await engine::Seconds(0.5);
            }
        }
    }
    if (!hero || !level) co_return;

    // The landing left the camera on the lobby pose; the fight and the level after it follow the hero.
    Eye& eye = *Eye::Instance();
    eye.EndProxy(eye.lobbyExitDuration);
    hero->ClearActions();
    hero->SetForceMultiply(forceMultiply);
    for (const auto& enemy : level->Enemies())
        if (Enemy* live = enemy.get()) live->IsGod = false;
    // The dead stay dead: a talent blow may have struck some before Play.
    for (const auto& enemy : level->Enemies())
        if (Enemy* live = enemy.get(); live && !live->IsDead()) live->Health().SetCurrentValue(1);
    if (::Runtime* runtime = level->Runtime()) runtime->SetIsMuteRuntimeSound(false);

    while (true) {
        if (!hero || !level) co_return;
        if (!AnyAlive(*level)) break;
        hero->DoAction(kRight);
        co_await engine::Seconds(0.5);
        if (!hero) co_return;
        hero->DoAction(kLeft);
        co_await engine::Seconds(1);
    }

    hero->SetForceMultiply(1);
    UIManager::Instance()->inputAllowed = true;
    if (::Runtime* runtime = level->Runtime()) runtime->inputEnabled = true;
    hero->LoadSave();
    hero->ActivateSwings();
    DamageVisualizer::Instance()->SetActive(true);
    _out->Fire(_flow);
}

}  // namespace Orvik::RuntimeFlow
