#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

class Character;

// The lobby: after the landing the hero idles, invulnerable, in its lobby pose until the player
// presses Play ("Start", wired from the Play event); then the camera leaves the lobby, the hero
// takes its fighting idle and loadout, input opens and "Out" leads to the waves. "BeginHardScene"
// is the hard-level pose, left through "HardOut". A talent upgrade in the lobby leaves through
// "TalentOut" and comes back through "StartFromTalent", which waits for Play again.
class Cutscene : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("waitFight", waitFight);
        f("hardRotateAngle", hardRotateAngle);
        f("hardRotateTime", hardRotateTime);
    }

    void RegisterPorts() override;

    // Stops a waiting lobby and fires "TalentOut" with the flow that started it.
    void TalentOut();

    // True while a lobby waits for "Start".
    bool IsWaitingStart() const { return _isWaitStart && processRoutine.IsRunning(); }

    bool _isWaitStart = true;
    float waitFight = 1;         // hard lobby: real seconds before the hero turns to fight
    float hardRotateAngle = 45;  // hard lobby: degrees of the turn about the vertical axis
    float hardRotateTime = 1;    // hard lobby: game seconds of the turn

    // The weekend offer was opened from a lobby in this run of the app; scene loads keep it.
    static bool weekendOfferWasCalled;

private:
    engine::Routine Lobby(engine::Flow flow);
    engine::Routine HardLobby(engine::Flow flow);
    // Only in A/B group 1: schedules the offer's notifications once the hero base is open, and
    // opens the offer once per run while it is available and no tutorial finger shows.
    static void WeekendOffer();
    void Begin(engine::Routine routine);

    engine::FlowOutput* _out = nullptr;
    engine::FlowOutput* _hardOut = nullptr;
    engine::FlowOutput* _talentOut = nullptr;
    engine::Flow _flow;
    engine::RoutineHandle processRoutine;
};

}  // namespace Orvik::RuntimeFlow
