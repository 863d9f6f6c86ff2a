#include "app/sidestrike/auto_player.h"

#include <algorithm>
#include <cmath>

namespace sidestrike {

const std::vector<std::string>& AutoPlayer::ButtonsToPress(Mode mode) {
    // The buttons that lead on, the free choice first (the win screen's free x2 before its
    // "no thanks"); the menu bar's pages and the video buttons other than the revive are left
    // alone, so the road stays the level's own. A fighter takes the revive the popup offers; an
    // idle player declines it, to reach the lose screen.
    static const std::vector<std::string> fight = {"Play",     "X2Free", "GetIt", "NoThanks",
                                                   "Continue", "Revive", "Close", "Ok"};
    static const std::vector<std::string> idle = {"Play",     "X2Free",  "GetIt", "NoThanks",
                                                  "Continue", "Decline", "Close", "Ok"};
    return mode == Mode::Idle ? idle : fight;
}

bool AutoPlayer::Wants(const std::string& name) const {
    if (name == kNoEnergyClose || (mode_ == Mode::Fight && name == kSuperPunch)) return true;
    if (name == kBack) return ledAway_;
    const auto& names = ButtonsToPress(mode_);
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<Tap> AutoPlayer::Choose(const GameView& view, float screenWidth, float screenHeight) const {
    if (view.fighting && mode_ == Mode::Fight && view.heroAlive) {
        if (const auto* super = view.FindButton(kSuperPunch); super && superPresses_ < kSuperTries)
            return Tap{0, super->x, super->y, {}};
        // A tutorial's finger next: while it shows, the controls swallow the other half.
        if (view.finger) {
            const bool right = view.fingerX >= screenWidth * 0.5f;
            return Tap{0, screenWidth * (right ? 0.75f : 0.25f), screenHeight * 0.5f, {}};
        }
        // Then out of a blow's way: any tap there is a back-dash, so tap away from its centre.
        if (const auto* danger = view.DangerAtHero()) {
            const bool right = danger->offset < 0;
            return Tap{0, screenWidth * (right ? 0.75f : 0.25f), screenHeight * 0.5f, {}};
        }
        // The nearest enemy, however far: a tap toward one beyond the dash steps the hero nearer.
        const auto nearest = std::min_element(
            view.foes.begin(), view.foes.end(),
            [](const auto& a, const auto& b) { return std::abs(a.offset) < std::abs(b.offset); });
        if (nearest != view.foes.end()) {
            const bool right = nearest->offset >= 0;
            return Tap{0, screenWidth * (right ? 0.75f : 0.25f), screenHeight * 0.5f, {}};
        }
    }
    // A menu tutorial step holds everything else behind its blackout: the lifted control first,
    // then back from where it led.
    if (!view.fighting) {
        if (view.highlight) return Tap{0, view.highlightX, view.highlightY, {}};
        if (ledAway_)
            if (const auto* back = view.FindButton(kBack)) return Tap{0, back->x, back->y, {}};
    }
    // The popup's only way is to close it; Play would bring it back.
    if (const auto* close = view.FindButton(kNoEnergyClose, kNoEnergyPopup))
        return Tap{0, close->x, close->y, {}};
    for (const auto& name : ButtonsToPress(mode_)) {
        if (name == "Play" && waitingForEnergy_) continue;
        if (const auto* button = view.FindButton(name)) return Tap{0, button->x, button->y, {}};
    }
    return std::nullopt;
}

std::optional<Tap> AutoPlayer::Next(double time, const GameView& view, float screenWidth,
                                    float screenHeight) {
    if (!Due(time)) return std::nullopt;
    if (view.FindButton(kNoEnergyClose, kNoEnergyPopup)) energyWaitEnd_ = time + kEnergyWait;
    waitingForEnergy_ = time < energyWaitEnd_;
    // A press that worked spends the meter and the button goes.
    const GameView::Button* super = view.fighting ? view.FindButton(kSuperPunch) : nullptr;
    if (!super) superPresses_ = 0;
    auto tap = Choose(view, screenWidth, screenHeight);
    if (!tap) return std::nullopt;
    if (super && tap->x == super->x && tap->y == super->y) ++superPresses_;
    if (!view.fighting && view.highlight && tap->x == view.highlightX && tap->y == view.highlightY)
        ledAway_ = true;
    else if (const auto* back = view.FindButton(kBack); back && tap->x == back->x && tap->y == back->y)
        ledAway_ = false;
    tap->time = time;
    next_ = time + kInterval;
    return tap;
}

}  // namespace sidestrike
