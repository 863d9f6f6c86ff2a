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

// Runs the hero's WaitUntilCanFlyAway (or its no-delay form) on the hero and waits for it: ends at
// once when the hero goes.
engine::Routine WaitUntilCanFlyAway(engine::Ref<Character> hero, bool noDelay = false);

}  // namespace Orvik::RuntimeFlow
