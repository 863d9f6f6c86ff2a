#pragma once

namespace sidestrike {

// --level: the save says that many levels are done, so the lobby's Play enters the one asked for.
class StartLevel {
public:
    // `level` 1 is the first. Once the game has started (the save is open); writes the save.
    static void Apply(int level);
};

}  // namespace sidestrike
