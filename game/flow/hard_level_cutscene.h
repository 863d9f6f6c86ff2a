#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "game/flow/spawn_container.h"

namespace Orvik::RuntimeFlow {

class Enemy;
class Location;

// The lobby of a hard level: invulnerable enemies stand beside the hero, who punches them in a
// loop until the player presses Play ("Start"). Then every enemy is mortal with 1 health and the
// hero hits with `forceMultiply` times its force until the last one is dead; "Out" leads on to the
// waves. A talent upgrade leaves through "TalentOut" and comes back through "StartFromTalent",
// which restocks only the sides left empty and waits for Play again.
class HardLevelCutscene : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("forceMultiply", forceMultiply);
        f("enemies", enemies);
        f("waitFight", waitFight);
    }

    void RegisterPorts() override;

    // Stops a running lobby and fires "TalentOut" with the flow that started it.
    void TalentOut();

    // The entry's enemy at its screen edge, invulnerable and dropping no money. Null when the
    // level has no template for its kind.
    static Enemy* SpawnEnemy(const SpawnContainer& e, Location& location);

    // True while a lobby waits for "Start".
    bool IsWaitingStart() const { return _isWaitStart && processRoutine.IsRunning(); }

    float forceMultiply = 10;             // the hero's force after Play, until the lobby is cleared
    std::vector<SpawnContainer> enemies;  // the lobby's enemies, in spawn order
    bool _isWaitStart = true;
    float waitFight = 1;  // real seconds before the hero starts punching

private:
    engine::Routine HardLobby(engine::Flow flow);
    void Begin(engine::Flow& flow);

    engine::FlowOutput* _out = nullptr;
    engine::FlowOutput* _talentOut = nullptr;
    engine::Flow _flow;
    engine::RoutineHandle processRoutine;
};

}  // namespace Orvik::RuntimeFlow
