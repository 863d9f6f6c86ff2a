/*
 * Holds the hero in one of two lobby routines until "Start" clears the flag they poll, then hands
 * the hero over to play. Both routines share one handle, so beginning either stops the one before
 * it. Each keeps the incoming flow in a field, from which its own output and "TalentOut" are
 * fired. Damage visuals are off while a lobby waits and come back in the routine's last steps,
 * which a stopped lobby does not reach.
 */
#include "game/flow/cutscene.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/statics.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/flow/eye.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/notifications/notification_manager.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

using Orvik::FX::DamageVisualizer;
using Orvik::UI::UIManager;

bool Cutscene::weekendOfferWasCalled = false;

namespace {
engine::StaticReset resetWeekendOffer{[] { Cutscene::weekendOfferWasCalled = false; }};
}  // namespace

void Cutscene::RegisterPorts() {
    GraphAs<Location>();
    _out = AddFlowOutput("Out");
    _talentOut = AddFlowOutput("TalentOut");
    _hardOut = AddFlowOutput("HardOut");
    AddFlowInput("BeginScene", [this](engine::Flow& flow) { Begin(Lobby(flow.Copy())); });
    AddFlowInput("BeginHardScene", [this](engine::Flow& flow) { Begin(HardLobby(flow.Copy())); });
    // The lobby polls the flag; a "Start" while no lobby waits only clears it.
    AddFlowInput("Start", [this](engine::Flow&) { _isWaitStart = false; });
    AddFlowInput("StartFromTalent", [this](engine::Flow& flow) {
        _isWaitStart = false;
        Begin(Lobby(flow.Copy()));
    });
}

// The old routine has to stop before its handle is overwritten; otherwise two lobbies would poll
// the same flag and both would fire an output.
void Cutscene::Begin(engine::Routine routine) {
    StopRoutine(processRoutine);
    processRoutine = StartRoutine(std::move(routine));
}

// The wait flag stays as it is; IsWaitingStart turns false all the same, because it also asks for
// a running routine.
void Cutscene::TalentOut() {
    StopRoutine(processRoutine);
    _talentOut->Fire(_flow);
}

void Cutscene::WeekendOffer() {
    Inventory& inventory = *Inventory::Instance();
    if (inventory.ABGroupSprint20.Value() != 1) return;
    // Runs on each entry to the lobby; the once-per-run flag limits only the opening of the offer
    // below.
    if (inventory.laboratoryStatus.Value()._laboratoryOpened)
        Orvik::NotificationManager::Instance()->ScheduleWeekendOfferNotifications();
    if (!FTUEUtility::Instance()->isTapActive() && !weekendOfferWasCalled &&
        inventory.weekendOfferStatus.Value().Available()) {
        weekendOfferWasCalled = true;
        UIManager::Instance()->GoToComposition(Orvik::UI::Composition::WEEKEND_OFFER);
    }
}

engine::Routine Cutscene::Lobby(engine::Flow flow) {
    _flow = flow.Copy();
    Location& location = GraphAs<Location>();
    engine::Ref<Character> hero = location.Character();
    // An earlier "Start" may have left the flag false, and the wait below would then end at once.
    _isWaitStart = true;
    if (!hero) {
        Fail("the level has no hero for the lobby");
        co_return;
    }

    engine::Animator* animator = hero->Animator();
    if (animator) animator->SetBool("IsHard", false);
    DamageVisualizer::Instance()->SetActive(false);
    hero->SetIsGod(true);
    UIManager::Instance()->inputAllowed = true;

    WeekendOffer();

    // The lobby's controller goes in before the idle starts, so that the idle plays on it.
    if (animator) animator->SetRuntimeAnimatorController(hero->characterMainMenuAnimator.get());
    hero->StartIdleAnimation();

    co_await engine::Until([this] { return !_isWaitStart; });
    if (hero) hero->StopIdleAnimation();

    Eye& eye = *Eye::Instance();
    // Comes before the hero check, so the camera leaves the lobby even when the hero is gone.
    eye.EndProxy(eye.lobbyExitDuration);
    if (!hero) co_return;
    animator = hero->Animator();
    if (animator) animator->CrossFade("Idle", 0.05f, -1, 0.5f);
    if (::Runtime* runtime = location.Runtime()) runtime->SetIsMuteRuntimeSound(false);

    // A controller without an "Idle" clip gives no half clip to wait for.
    const engine::AnimationClip* idle =
        AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, "Idle");
    // The cross-fade enters "Idle" at its middle, so a clip of 1.2 seconds waits 0.6 before the
    // fighting controller replaces it.
    co_await engine::Seconds(idle ? idle->length / 2 : 0.0);
    if (!hero) co_return;

    if ((animator = hero->Animator())) {
        animator->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
        animator->Play("Idle");
    }
    hero->SetForceMultiply(1);
    UIManager::Instance()->inputAllowed = true;
    if (::Runtime* runtime = location.Runtime()) runtime->inputEnabled = true;
    hero->LoadSave();
    hero->ActivateSwings();
    DamageVisualizer::Instance()->SetActive(true);
    _out->Fire(_flow);
}

// Unlike Lobby, this polls the flag every half second of game time, so leaving can lag "Start" by
// about that much.
engine::Routine Cutscene::HardLobby(engine::Flow flow) {
    _flow = flow.Copy();
    Location& location = GraphAs<Location>();
    engine::Ref<Character> hero = location.Character();
    _isWaitStart = true;
    if (!hero) {
        Fail("the level has no hero for the hard lobby");
        co_return;
    }
    if (engine::Animator* animator = hero->Animator()) animator->SetBool("IsHard", true);
    DamageVisualizer::Instance()->SetActive(false);
    hero->SetIsGod(true);

    // Real time, so a changed time scale does not stretch this wait; input is allowed only after
    // it.
    co_await engine::SecondsRealtime(waitFight);
    if (!hero) co_return;

    UIManager::Instance()->inputAllowed = true;
    engine::Transform* body = hero->transform();
    // Shared, because the tween's own update callback needs the handle to kill it, and the handle
    // is filled only by the assignment below.
    auto turn = std::make_shared<engine::Tween>();
    *turn =
        engine::TransformTweens::Rotate(body, body->eulerAngles() + engine::Vector3(0, hardRotateAngle, 0),
                                        hardRotateTime, engine::RotateMode::FastBeyond360);
    turn->OnUpdate([hero, turn] {
        // The lobby was left: the pose it turned for is gone.
        engine::Animator* animator = hero ? hero->Animator() : nullptr;
        if (!animator || !animator->GetBool("IsHard")) turn->Kill();
    });

    while (_isWaitStart) co_await engine::Seconds(0.5);
    if (!hero) co_return;

    // As the other lobby: left on its pose, the camera would never follow the hero into the level.
    Eye& eye = *Eye::Instance();
    eye.EndProxy(eye.lobbyExitDuration);
    hero->ClearActions();
    hero->SetForceMultiply(1);
    if (::Runtime* runtime = location.Runtime()) runtime->inputEnabled = true;
    DamageVisualizer::Instance()->SetActive(true);
    // This also ends a turn still in progress, since its update callback kills the tween once
    // "IsHard" is false.
    if (engine::Animator* animator = hero->Animator()) animator->SetBool("IsHard", false);
    _hardOut->Fire(_flow);
}

}  // namespace Orvik::RuntimeFlow
