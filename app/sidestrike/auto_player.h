#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sidestrike/game_view.h"
#include "app/sidestrike/tap_script.h"

namespace sidestrike {

// The automatic player. It looks at the game as a person would (GameView) and answers only with
// taps: on a button's centre, on the half a tutorial finger points at, on the half of the screen
// an enemy is on, or away from a blow about to land where the hero stands. What it does is a pure
// function of the looks and their times, so a seeded run plays the same twice. Idle, it works the
// menus and result screens the same way but never fights, so a level can be lost on purpose.
class AutoPlayer {
public:
    enum class Mode { Fight, Idle };

    // Seconds of unscaled time between two of its taps: a person's pace, and time for a screen
    // to answer the last one.
    static constexpr double kInterval = 0.25;
    // Seconds of unscaled time between two looks while there is nothing to do: a glance's pace.
    static constexpr double kLookInterval = 0.1;
    // After the no-energy popup, seconds of unscaled time it leaves Play alone: one energy's refill
    // by the energy table, as a person would come back later rather than press Play again.
    static constexpr double kEnergyWait = 300;
    // The screen or popup that says a level cannot start for want of energy, and its way out.
    static constexpr const char* kNoEnergyPopup = "PopupNoEnergy";
    static constexpr const char* kNoEnergyClose = "Close";
    static constexpr const char* kSuperPunch = "SuperPunch";
    // Presses of a super punch that stays full (its superpower launches nothing) before it is left
    // alone until it goes from the screen, as a person would stop pressing a dead button.
    static constexpr int kSuperTries = 2;
    // The way out of a screen a menu tutorial step led to.
    static constexpr const char* kBack = "Back";

    explicit AutoPlayer(Mode mode = Mode::Fight) : mode_(mode) {}

    // The tap due by `time` (at most one per call), for what `view` shows on a screen of that size.
    std::optional<Tap> Next(double time, const GameView& view, float screenWidth, float screenHeight);
    // Whether a tap may be due by `time`: before then a look is not worth its cost.
    bool Due(double time) const { return time + 1e-9 >= next_; }
    // The choice alone, without the pace: what a look asks for.
    std::optional<Tap> Choose(const GameView& view, float screenWidth, float screenHeight) const;
    // Waiting for energy after the no-energy popup: Play is left alone.
    bool waitingForEnergy() const { return waitingForEnergy_; }

    // Buttons it presses, most wanted first; the fight's super punch only when fighting.
    static const std::vector<std::string>& ButtonsToPress(Mode mode);
    // Whether a button of that name is one it may press, so a look need not look for the others.
    bool Wants(const std::string& name) const;

private:
    Mode mode_;
    double next_ = kInterval;
    double energyWaitEnd_ = -1;
    bool waitingForEnergy_ = false;
    int superPresses_ = 0;  // presses since the super punch last left the screen
    // A menu tutorial step led it to a screen it would not have opened by itself: Back, once the
    // step lets go, brings it back to the road.
    bool ledAway_ = false;
};

}  // namespace sidestrike
