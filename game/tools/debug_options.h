#pragma once

// The developer's options object of the debug console. So far the two operations that a full
// reset of the game uses, which start-up runs as well: stop the tutorial slow-down, then drop
// the services that outlive scene loads. A full reset runs, in this order: StopTimeScaleTween,
// delete every saved preference, DestroyPersistentObjects, load a scene alone.
class DebugOptions {
public:
    // Kills the hero controls' time-scale tween without completing it, when one runs, and sets
    // the engine's time scale to 1.
    static void StopTimeScaleTween();
    // Destroys the save, the analytics aggregator and the store manager (at the end of the
    // frame) and forgets their instances; clears the publisher SDK, so that it starts from
    // nothing when it is next initialised. The next access to each makes a new one, which reads
    // the preferences store afresh.
    static void DestroyPersistentObjects();
};
