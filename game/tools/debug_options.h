#pragma once

#include "game/data/ability_data.h"
#include "game/data/superpower_data.h"

// The developer's options object of the debug console. So far the two operations that a full
// reset of the game uses, which start-up runs as well: stop the tutorial slow-down, then drop
// the services that outlive scene loads. A full reset runs, in this order: StopTimeScaleTween,
// delete every saved preference, DestroyPersistentObjects, load a scene alone.
class DebugOptions {
public:
    // Whether options that change the game's state (gives, unlocks, screens on demand) may be
    // offered: in a build with assertions, and under the debug profiles of either edition. A
    // profile resource that names no environment counts as a shipped build, with an error line.
    static bool CheatsAllowed();
    // Whether this build keeps its assertions (built without NDEBUG). Tests clear it to play a
    // release build; reset between tests.
    static bool assertionsBuild;

    // Tester's gives, each logged "Test: give {0}". An ability becomes owned and selected in the
    // save; once the running level's hero holds its combo counter (its loadout is built) the hero
    // also gets it at once, which levels up a copy it holds.
    static void GiveAbility(Orvik::Data::AbilityData::ItemID id);
    // Owned, selected and a full meter carried into the next level; with a hero its meter is full
    // now and the super-punch button, which hides itself while none is selected, shows again.
    static void GiveSuperpower(Orvik::Data::SuperpowerData::ItemID id);

    // Kills the hero controls' time-scale tween without completing it, when one runs, and sets
    // the engine's time scale to 1.
    static void StopTimeScaleTween();
    // Destroys the save, the analytics aggregator and the store manager (at the end of the
    // frame) and forgets their instances; clears the publisher SDK, so that it starts from
    // nothing when it is next initialised. The next access to each makes a new one, which reads
    // the preferences store afresh.
    static void DestroyPersistentObjects();
};
