#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sidestrike/auto_player.h"
#include "app/sidestrike/options.h"
#include "app/sidestrike/run_report.h"
#include "app/sidestrike/tap_script.h"
#include "platform/debug/debug_option.h"

namespace sidestrike {

// What the window and the headless runner share: the game's start-up in a running application,
// the scripted or automatic taps, and when the run is over.
class GameSession {
public:
    // Reads the tap script: throws TapScriptError naming the file and line.
    explicit GameSession(const Options& options);

    // In the running application: the seed, the preferences store, the scenes (data files and
    // the built-in ones) and the first scene. False with a message for an unknown --scene.
    bool Start(std::string& error);
    // Queues the taps due by `frameTime`, the unscaled time the coming frame will have.
    void BeforeFrame(double frameTime, float screenWidth, float screenHeight);
    // After a frame: the frame count or the game time asked for is reached. With neither asked,
    // `defaultFrames` frames (-1: never).
    bool Done(int64_t defaultFrames) const;
    // After a frame: the run's account notes what the frame showed.
    void AfterFrame();
    // At the end, before the game quits: the report's closing state, written when asked for.
    // False with a message when it cannot be written.
    bool Finish(std::string& error);
    const RunReport& report() const { return report_; }
    int seed() const { return seed_; }

private:
    void QueueTap(const Tap& tap, double frameTime);
    // A tap line's "= VALUE": a number, on/off, or a choice's name; anything else is an error line.
    static void SetOption(const platform::DebugOption& option, const std::string& value);

    const Options& options_;
    std::vector<Tap> taps_;
    size_t nextTap_ = 0;
    AutoPlayer autoPlayer_;
    double nextLook_ = 0;
    RunReport report_;
    int seed_ = 0;
};

}  // namespace sidestrike
