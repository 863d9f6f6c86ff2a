/*
 * Creates the hero from a template, plays the landing effect and shake on fixed delays, then hands
 * control to the graph and the player. The incoming flow is not kept; what follows runs on a new
 * one.
 */
#include "game/flow/landing_character.h"

#include "engine/core/exception.h"
#include "engine/graph/flow.h"
#include "engine/math/quaternion.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void LandingCharacter::RegisterPorts() {
    GraphAs<Location>();
    if (!character) throw engine::Exception("LandingCharacter: no character template to land");
    _out = AddFlowOutput("Out");
    AddFlowInput("In", [this](engine::Flow&) { StartRoutine(Process()); });
}

engine::Routine LandingCharacter::Process() {
    Location& location = GraphAs<Location>();
    const engine::Vector3 at = location.Space().FromSpace(point);
    engine::Ref<Character> hero = location.CreateCharacter(character.get(), at);
    // On this failure the routine ends here: "Out" doesn't fire and neither input gate is opened.
    if (!hero) {
        Fail("the character template carries no Character");
        co_return;
    }
    hero->Health().SetToMaximum();

    // These waits run in game time, so a slowed game stretches the landing too.
    co_await engine::Seconds(0.05);
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::HeroLanding, at, engine::QuaternionIdentity);
    co_await engine::Seconds(0.3);

    Eye::Instance()->shake2.DoShake(1);
    // Without a runtime there is no location to count the attempt for, but the landing still goes
    // on.
    if (::Runtime* runtime = location.Runtime())
        Orvik::Analytics::AnalyticsAggregator::IncreaseAttemptsCountForLocation(
            static_cast<int>(runtime->currentLocationID));
    // Without this hand-over a graph that lands with this node would stand still for ever.
    co_await Out();
}

engine::Routine LandingCharacter::Out() {
    // Fires before the gates open, so whatever the graph does within this call runs ahead of the
    // player's input.
    _out->Fire(engine::Flow());
    Orvik::UI::UIManager::Instance()->inputAllowed = true;
    if (::Runtime* runtime = GraphAs<Location>().Runtime()) runtime->inputEnabled = true;
    co_await engine::NextFrame();
}

}  // namespace Orvik::RuntimeFlow
