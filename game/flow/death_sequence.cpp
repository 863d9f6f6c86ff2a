/*
 * Pauses the level graph on a death and lets a coroutine, run by Runtime and not by the paused
 * graph, choose between a revive offer and a loss. An offer continues in the popup's callback,
 * which leads either to the countdown and the revive or to Lose. The revive and death flags live
 * in Runtime, so they carry over from one death to the next. On each path that fires "Out", the
 * graph is resumed first.
 */
#include "game/flow/death_sequence.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/graph/graph.h"
#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/popup_countdown.h"
#include "game/ui/popup_revive.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::UI::ScreenType;
using Orvik::UI::UIManager;

// Looked up afresh on each call, as the popups leave time for the level to change. Callers must
// expect null when the runtime, location or hero is missing.
Character* Hero() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

Orvik::UI::ScreenControls* Controls() {
    return UIManager::Instance()->GetScreen<Orvik::UI::ScreenControls>();
}

}  // namespace

void DeathSequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        ::Runtime* runtime = ::Runtime::Instance();
        if (!runtime) {
            engine::Log::Error("DeathSequence: no Runtime to wait on");
            return;
        }
        graph().Pause();
        // The flow is copied into shared ownership, because the popup callbacks still need it
        // after both this call and the coroutine have ended.
        runtime->StartRoutine(Death(this, std::make_shared<engine::Flow>(flow.Copy())));
    });
    _out = AddFlowOutput("Out");
}

void DeathSequence::LogLevelLost() {
    auto& analytics = Inventory::Instance()->analytics;
    analytics.Value().loseCount += 1;
    analytics.Save();
}

void DeathSequence::Resume() {
    graph().Start();
}

engine::Routine DeathSequence::Death(engine::Ref<DeathSequence> self, std::shared_ptr<engine::Flow> flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    // A second death after a revive is lost whatever comes: counted before the pause.
    if (runtime->wasRevive) LogLevelLost();
    // Real time, so slow motion does not lengthen the pause. The node may be destroyed meanwhile,
    // which is why it is fetched only afterwards.
    co_await engine::SecondsRealtime(self ? self->pause : 1);
    DeathSequence* node = self.get();
    if (!node) co_return;

    // Without the popup in the scene the offer cannot be made: the level is lost.
    const bool canOffer = UIManager::Instance()->GetScreen<Orvik::UI::PopupRevive>() != nullptr;
    if (!runtime->wasRevive && canOffer &&
        Inventory::Instance()->ftueState.Value() != Inventory::FTUEState::FIRST_SESSION) {
        // The revive is used up when the offer opens, not when it is accepted, so while the flag
        // stands a later death goes straight to defeat.
        runtime->wasRevive = true;
        if (Orvik::UI::ScreenControls* controls = Controls()) controls->Hide();
        UIManager::Instance()->ShowPopup<Orvik::UI::PopupRevive>(
            [self, flow](bool needRevive) { OnRevive(self, flow, needRevive); });
        co_return;
    }
    runtime->hasDied = true;
    node->Resume();
    UIManager::Instance()->GoToComposition(Orvik::UI::Composition::GAME_DEFEAT_RESULT);
    node->_out->Fire(*flow);
}

void DeathSequence::OnRevive(engine::Ref<DeathSequence> self, std::shared_ptr<engine::Flow> flow,
                             bool needRevive) {
    engine::Log::Info(engine::Format("PopupRevive: {0}", needRevive));
    DeathSequence* node = self.get();
    // Resumed before either branch, so the revived hero or the fired output finds the graph
    // running.
    if (node) node->Resume();
    UIManager& ui = *UIManager::Instance();
    if (needRevive) {
        // This branch needs no node: the controls, hero and countdown are reached through
        // singletons, so a revive works even if the node is gone.
        if (Orvik::UI::ScreenControls* controls = Controls()) controls->Show();
        if (Character* hero = Hero()) hero->PreRevive();
        ui.ShowPopup<Orvik::UI::PopupCountdown>([](bool) { OnCountdown(); });
    } else if (node) {
        node->Lose(flow);
    }
    ui.HidePopupInstant(ScreenType::POPUP_REVIVE);
}

void DeathSequence::Lose(const std::shared_ptr<engine::Flow>& flow) {
    if (::Runtime* runtime = ::Runtime::Instance()) runtime->hasDied = true;
    LogLevelLost();
    UIManager& ui = *UIManager::Instance();
    ui.GoToComposition(Orvik::UI::Composition::GAME_DEFEAT_RESULT);

    // "Out" once the popup's hide has ended; at once when no hide will call back (the popup is no
    // longer open, or already hidden), or the loss would never be booked.
    auto fired = std::make_shared<bool>(false);
    // The hide may end after this node is destroyed; the reference then reads null and nothing is
    // fired.
    const engine::Ref<DeathSequence> self(this);
    auto out = [self, flow, fired] {
        // OnRevive hides the same popup again right after this method, so a second call has to do
        // nothing, or "Out" would fire twice for one loss.
        if (*fired) return;
        *fired = true;
        if (DeathSequence* node = self.get()) node->_out->Fire(*flow);
    };
    Orvik::UI::Screen* popup = ui.GetScreen(ScreenType::POPUP_REVIVE);
    const bool hideCallsBack =
        ui.PopupPresent(ScreenType::POPUP_REVIVE) && popup && popup->gameObject()->activeSelf();
    if (hideCallsBack)
        ui.HidePopup(ScreenType::POPUP_REVIVE, out);
    else
        out();
}

void DeathSequence::OnCountdown() {
    ::Runtime* runtime = ::Runtime::Instance();
    Character* hero = Hero();
    if (!hero || !runtime) return;
    hero->Revive();
    // The cast gives null both for an empty reference and for an object of another type. The hero
    // is already revived by then, so only the shield is lost.
    if (auto* shield = dynamic_cast<Ability*>(runtime->shieldRevive.get()))
        hero->AddAbility(shield, Orvik::Data::AbilityData::ItemID::SHIELD_REVIVE, false, -1);
    else
        engine::Log::Error(
            "DeathSequence: Runtime.shieldRevive is not an ability: the hero gets no revive shield");
}

}  // namespace Orvik::RuntimeFlow
