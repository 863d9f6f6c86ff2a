#include "app/sidestrike/auto_player.h"

#include <algorithm>
#include <cmath>

namespace sidestrike {

const std::vector<std::string>& AutoPlayer::ButtonsToPress() {
    // The level-end and popup buttons that lead on; the menu bar's pages and a revive by video
    // are left alone, so the road stays the level's own.
    static const std::vector<std::string> names = {
        "Play", "Continue", "Claim", "Collect", "Next", "NoThanks", "Skip", "Close", "Ok", "Menu", "Home",
    };
    return names;
}

std::optional<Tap> AutoPlayer::Choose(const GameView& view, float screenWidth, float screenHeight) const {
    if (view.fighting && mode_ == Mode::Fight && view.heroAlive) {
        if (const auto* super = view.FindButton("SuperPunch")) return Tap{0, super->x, super->y, {}};
        const auto nearest = std::min_element(
            view.foes.begin(), view.foes.end(),
            [](const auto& a, const auto& b) { return std::abs(a.offset) < std::abs(b.offset); });
        if (nearest != view.foes.end() && std::abs(nearest->offset) <= kReach) {
            const bool right = nearest->offset >= 0;
            return Tap{0, screenWidth * (right ? 0.75f : 0.25f), screenHeight * 0.5f, {}};
        }
    }
    for (const auto& name : ButtonsToPress())
        if (const auto* button = view.FindButton(name)) return Tap{0, button->x, button->y, {}};
    return std::nullopt;
}

std::optional<Tap> AutoPlayer::Next(double time, const GameView& view, float screenWidth,
                                    float screenHeight) {
    if (time + 1e-9 < next_) return std::nullopt;
    auto tap = Choose(view, screenWidth, screenHeight);
    if (!tap) return std::nullopt;
    tap->time = time;
    next_ = time + kInterval;
    return tap;
}

}  // namespace sidestrike
