#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"

class Runtime;

namespace Orvik::RuntimeFlow {
class Ability;
}

namespace sidestrike {

// The run's account for --report: each level entered with its outcome, the frames and a hash of
// the game at the end, so two runs can be compared and a run's result checked by a script.
class RunReport {
public:
    struct Level {
        int level = 0;     // 1-based
        int location = 0;  // position in the locations table
        std::string result = "quit";
        double seconds = 0;  // game time in the level
        int enemies = 0;
        int kills = 0;
        float heroHealth = 0;  // fraction of the maximum
        int coins = 0;         // the wallet's gain from the level's start to its scene's end
        int completion = 0;    // the saved completion after it
        int hits = 0;          // the hero's punches that landed on an enemy
        int hitsTaken = 0;     // hits that reached the hero
        // The hero's ability ids by name when the fight opened, in the hero's order; talents
        // are left out.
        std::vector<std::string> loadout;
        // The superpowers the hero got in the level, by ability id name, in order.
        std::vector<std::string> superpowers;
    };

    // A path the report cannot be written to is refused before the run, not after it: the file is
    // created (emptied) here. False with a message naming the path.
    static bool CheckWritable(const std::string& path, std::string& error);

    // After each frame: notices a fight starting and its result screen.
    void Observe();
    // At the end of the run, before the game quits: a level still running is "quit".
    void Finish(int64_t frames);

    std::string Json() const;
    bool Write(const std::string& path, std::string& error) const;

    const std::vector<Level>& levels() const { return levels_; }
    const std::string& hash() const { return hash_; }

    // The game as it stands: hero and enemy positions and health, and the save's lasting values,
    // as 16 hex digits.
    static std::string HashGame();

private:
    std::vector<Level> levels_;
    engine::Ref<Runtime> runtime_;  // the running level's: a new one comes with each level
    bool open_ = false;
    double startTime_ = 0;
    int64_t frames_ = 0;
    std::string hash_;
    int completion_ = 0;  // the save's at the end
    int coinsAtStart_ = 0;
    int landedAtStart_ = 0;  // the blow counts when the level opened
    int takenAtStart_ = 0;
    // The superpower copies the hero held at some frame of the level, each counted once.
    std::vector<engine::Ref<Orvik::RuntimeFlow::Ability>> superpowersSeen_;
};

}  // namespace sidestrike
