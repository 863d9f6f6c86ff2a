/*
 * Starts one routine per arriving flow, by timer or by watching the level's enemies, and both
 * kinds end in the same step, which waits out a graph pause and fires. Each routine owns a copy of
 * the flow. The node may go while a wait runs, in which case the flow ends without firing.
 */
#include "game/flow/wait.h"

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/graph/graph.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

// Entries whose enemy is gone count as dead, and an empty list gives false.
bool AnyEnemyAlive(const Location& location) {
    for (const engine::Ref<Enemy>& enemy : location.Enemies())
        if (enemy.get() && !enemy->IsDead()) return true;
    return false;
}

}  // namespace

void Wait::RegisterPorts() {
    if (!engine::EnumName(conditiuon))
        throw engine::Exception(
            engine::Format("conditiuon: {0} is not a ConditiuonType (Timer, KilledAll)", conditiuon));
    AddFlowInput("In", [this](engine::Flow& flow) { In(flow); });
    _out = AddFlowOutput("Out");
}

void Wait::In(engine::Flow& flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) {
        engine::Log::Error("Wait: no Runtime to wait on");
        return;
    }
    switch (conditiuon) {
        case ConditiuonType::KilledAll:
            GraphAs<Location>();  // the level's enemies are what it waits for
            runtime->StartRoutine(KillWait(this, flow.Copy()));
            return;
        case ConditiuonType::Timer:
            runtime->StartRoutine(TimerWait(this, flow.Copy()));
            return;
    }
}

engine::Routine Wait::TimerWait(engine::Ref<Wait> self, engine::Flow flow) {
    co_await engine::Seconds(self->timer);
    co_await FireWhenRunning(self, std::move(flow));
}

// The enemies are looked at before the first wait, so a level with none alive is not held for a
// second.
engine::Routine Wait::KillWait(engine::Ref<Wait> self, engine::Flow flow) {
    while (self && AnyEnemyAlive(self->GraphAs<Location>())) co_await engine::Seconds(1);
    co_await FireWhenRunning(self, std::move(flow));
}

// A graph pause does not stop the timer: with a timer of 1 and a pause from 0.5 to 3, the flow
// goes on at about 3.
engine::Routine Wait::FireWhenRunning(engine::Ref<Wait> self, engine::Flow flow) {
    while (self && self->graph().IsPaused()) co_await engine::NextFrame();
    if (Wait* node = self.get()) node->_out->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
