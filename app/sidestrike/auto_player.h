#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sidestrike/game_view.h"
#include "app/sidestrike/tap_script.h"

namespace sidestrike {

// The automatic player. It looks at the game as a person would (GameView) and answers only with
// taps: on a button's centre, or on the half of the screen an enemy is on. What it does is a pure
// function of the look and the time, so a seeded run plays the same twice. Idle, it works the
// menus and result screens the same way but never fights, so a level can be lost on purpose.
class AutoPlayer {
public:
    enum class Mode { Fight, Idle };

    // Seconds of unscaled time between two of its taps: a person's pace, and time for a screen
    // to answer the last one.
    static constexpr double kInterval = 0.25;
    // Within this distance along the street an enemy is worth a punch.
    static constexpr float kReach = 9.0f;

    explicit AutoPlayer(Mode mode = Mode::Fight) : mode_(mode) {}

    // The tap due by `time` (at most one per call), for what `view` shows on a screen of that size.
    std::optional<Tap> Next(double time, const GameView& view, float screenWidth, float screenHeight);
    // The choice alone, without the pace: what a look asks for.
    std::optional<Tap> Choose(const GameView& view, float screenWidth, float screenHeight) const;

    // Buttons it presses, most wanted first; the fight's super punch only when fighting.
    static const std::vector<std::string>& ButtonsToPress(Mode mode);

private:
    Mode mode_;
    double next_ = kInterval;
};

}  // namespace sidestrike
