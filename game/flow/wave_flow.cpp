/*
 * Gives the wave code its shared tests and waits: whether an enemy still lives, when the graph
 * runs again, and when the hero's own fly-away wait ends.
 */
#include "game/flow/wave_flow.h"

#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

bool AnyEnemyAlive(const Location& location) {
    for (const engine::Ref<Enemy>& enemy : location.Enemies())
        if (enemy.get() && !enemy->IsDead()) return true;
    return false;
}

engine::Routine WhileGraphPaused(engine::Ref<Location> location) {
    while (location && location->IsPaused()) co_await engine::NextFrame();
}

engine::Routine WaitUntilCanFlyAway(engine::Ref<Character> hero, bool noDelay) {
    Character* live = hero.get();
    if (!live) co_return;
    engine::RoutineHandle wait;
    if (noDelay)
        wait = live->StartRoutine(live->WaitUntilCanFlyAwayNoDelay());
    else
        wait = live->StartRoutine(live->WaitUntilCanFlyAway());
    // The handle is waited on, so this routine does not touch the hero again after the start.
    co_await wait;
}

}  // namespace Orvik::RuntimeFlow
