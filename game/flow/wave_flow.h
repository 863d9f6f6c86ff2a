#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Orvik::RuntimeFlow {

class Location;

// Whether the level's enemy list holds an entry that is present and not dead.
bool AnyEnemyAlive(const Location& location);

// Frame by frame while the level's graph is paused; at once when it is not, or when the level
// has gone. The wave commands run on Runtime, which a graph pause does not hold, so each of them
// ends through this.
engine::Routine WhileGraphPaused(engine::Ref<Location> location);

class Character;

// Before the hero may leave the level: `characterFlyDelay` seconds of game time (none with
// `noDelay`), then frame by frame while one of its abilities is busy, then while it is dead. Ends
// at once when the hero goes. The hero's own routine of this name replaces it with its states.
engine::Routine WaitUntilCanFlyAway(engine::Ref<Character> hero, bool noDelay = false);

}  // namespace Orvik::RuntimeFlow
