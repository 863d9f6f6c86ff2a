/*
 * Turns a death event into a new flow that carries the hero, resetting the time scale before the
 * flow leaves.
 */
#include "game/flow/character_death.h"

#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/graph/flow.h"
#include "game/combat/character.h"
#include "game/core/utility/time_manager.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void CharacterDeath::RegisterPorts() {
    GraphAs<Location>();
    death_ = AddFlowOutput("Death");
}

void CharacterDeath::Execute(engine::Object* sender, engine::Behaviour*, engine::Blackboard&) {
    TimeManager::Instance()->SetTimeScale(this, 1.0f);
    engine::Time::SetTimeScale(1.0f);
    engine::Flow flow;
    // A sender of another type casts to null; the parameter is still written, so readers must test
    // it.
    flow.WriteParameter(kCharacterParameter, engine::Ref<Character>(dynamic_cast<Character*>(sender)));
    death_->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
