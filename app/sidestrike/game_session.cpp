/*
 * Carries one run of the game from start-up to report, for a caller that owns the frame loop.
 * Start must succeed before the loop. Then, for each frame, BeforeFrame queues input, the caller
 * steps the application and AfterFrame lets the report observe the result, while Done tells when
 * to stop. Scripted taps and the automatic player's taps both pass through QueueTap, which either
 * queues a touch or works a debug option. Finish closes the report after the last frame.
 */
#include "app/sidestrike/game_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/sidestrike/builtin_scenes.h"
#include "app/sidestrike/start_level.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/log_kept.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_screen.h"
#include "game/core/boot.h"
#include "platform/analytics/analytics_record.h"
#include "platform/debug/debug_console.h"

namespace sidestrike {

// Only a reference to the options is kept, so the caller's object must outlive the session.
GameSession::GameSession(const Options& options)
    : options_(options),
      autoPlayer_(options.autoplayIdle ? AutoPlayer::Mode::Idle : AutoPlayer::Mode::Fight) {
    if (!options.taps.empty()) taps_ = TapScript::Load(options.taps);
}

// Output paths are tried before the game is built, so a bad path ends the run early. A false
// return undoes nothing: settings made up to that point stay.
bool GameSession::Start(std::string& error) {
    if (!options_.report.empty() && !RunReport::CheckWritable(options_.report, error)) return false;
    // The clock's count is cut down to an int, so a seed of this kind may be negative. Boot gets
    // the same bits as an unsigned number.
    seed_ = options_.seedSet ? options_.seed
                             : static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count());
    // A run may last hours: what tests read back is not kept, and the log keeps only its last lines.
    engine::SetLogKept(2000);
    engine::AudioManager::SetRecording(false);
    platform::AnalyticsRecord::Instance().SetKeeping(false);
    // The UI sizes its canvases from the render module's screen, which the window sets.
    engine::UIScreen::SetSizeSource([] {
        // Read anew at each call, so a later change of resolution reaches the UI too.
        return engine::Vector2(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
    });
    if (!options_.analyticsOut.empty() &&
        !platform::AnalyticsRecord::Instance().OpenOutput(options_.analyticsOut, error))
        return false;
    Boot::Options boot;
    boot.dataDir = options_.dataDir;
    boot.seed = static_cast<uint32_t>(seed_);
    // With --scene given, Boot leaves the first scene out, and the named one is loaded below
    // instead.
    boot.buildFirstScene = options_.scene.empty();
    // A game with broken data refuses to start; Boot logs where each fault is.
    if (!Boot::Start(boot)) {
        error = "the game's data is broken or its first scene did not build (see the lines above)";
        return false;
    }
    // Must come before the Exists test below, or --scene would refuse the built-in names.
    BuiltinScenes::Register();
    // Without --scene, Boot has already built the first scene by now; with --scene, the level is
    // applied before the scene loads.
    if (options_.level > 0) StartLevel::Apply(options_.level);
    if (!options_.scene.empty()) {
        if (!engine::SceneManager::Exists(options_.scene)) {
            error = "--scene: no scene named " + options_.scene;
            return false;
        }
        engine::SceneManager::LoadScene(options_.scene);
    }
    return true;
}

namespace {

// Accepts the text only if all of it is one finite number. "1.5" passes; "1.5x" fails because
// parsing stops before the end, "" and " 1" fail to parse, and "inf" parses but fails the last
// test.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

// Turns the script's text into the type the option's kind needs. A refused value logs an error and
// leaves the option as it was, and the run goes on.
void GameSession::SetOption(const platform::DebugOption& option, const std::string& value) {
    using Kind = platform::DebugOptionKind;
    const std::string& name = option.name;
    const auto refuse = [&](const std::string& why) {
        engine::Log::Error("tap script: debug option '" + name + "' " + why + ", got '" + value + "'");
    };
    if (option.readOnly()) {
        engine::Log::Error("tap script: debug option '" + name + "' is read-only");
        return;
    }
    switch (option.kind) {
        case Kind::Number: {
            double number = 0;
            if (!ParseNumber(value, number)) return refuse("takes a number");
            platform::DebugConsole::SetNumber(name, number);
            return;
        }
        // The words are compared exactly, so "On" is refused.
        case Kind::Toggle:
            if (value == "on" || value == "true" || value == "1") {
                platform::DebugConsole::SetToggle(name, true);
            } else if (value == "off" || value == "false" || value == "0") {
                platform::DebugConsole::SetToggle(name, false);
            } else {
                refuse("takes on or off");
            }
            return;
        case Kind::Choice: {
            const auto at = std::find(option.choices.begin(), option.choices.end(), value);
            if (at == option.choices.end()) return refuse("has no choice of that name");
            // The console takes a position, not a name: with the choices low, mid and high, "mid"
            // sends 1.
            platform::DebugConsole::SetChoice(name, static_cast<int>(at - option.choices.begin()));
            return;
        }
        default:
            engine::Log::Error("tap script: debug option '" + name +
                               "' takes no value; a line without '= VALUE' "
                               "presses it");
    }
}

// An option line acts at once, before the coming frame, while a position goes through the input
// queue. The printed frame is frameCount() + 1 because the coming frame has not been counted yet.
void GameSession::QueueTap(const Tap& tap, double frameTime) {
    if (!tap.option.empty()) {
        const std::string shown = tap.value ? tap.option + " = " + *tap.value : tap.option;
        std::printf("option %.3f s: %s (frame %lld)\n", frameTime, shown.c_str(),
                    static_cast<long long>(engine::Time::frameCount() + 1));
        // Looked up when the line is due, not when the script loads, so an unknown name costs one
        // error line and later taps still run.
        const platform::DebugOption* option = platform::DebugConsole::Find(tap.option);
        if (!option)
            engine::Log::Error("tap script: no debug option named '" + tap.option + "'");
        else if (tap.value)
            SetOption(*option, *tap.value);
        else if (option->kind != platform::DebugOptionKind::Button)
            engine::Log::Error("tap script: debug option '" + tap.option +
                               "' is not a button; a line without '= VALUE' presses buttons only");
        else
            platform::DebugConsole::Press(tap.option);
        return;
    }
    // A press and a release queued together land in two frames, so the tap is a real one.
    engine::Input::QueueTouch(engine::Input::kMouseFingerId, engine::TouchPhase::Began, {tap.x, tap.y});
    engine::Input::QueueTouch(engine::Input::kMouseFingerId, engine::TouchPhase::Ended, {tap.x, tap.y});
    std::printf("tap %.3f s: %g %g (frame %lld)\n", frameTime, static_cast<double>(tap.x),
                static_cast<double>(tap.y), static_cast<long long>(engine::Time::frameCount() + 1));
}

// Must run before the application steps. Script entries are taken strictly in order: several due
// together are queued in the same call, but one that is not yet due holds back those behind it.
void GameSession::BeforeFrame(double frameTime, float screenWidth, float screenHeight) {
    // The time test allows for the clock's rounding: a tap at 0.5 s lands in frame 30 of 1/60 s.
    while (nextTap_ < taps_.size() && taps_[nextTap_].time <= frameTime + 1e-9)
        QueueTap(taps_[nextTap_++], frameTime);
    // A look walks the scene and casts a ray per button: only when the player may act, at a
    // glance's pace.
    if (options_.autoplay && autoPlayer_.Due(frameTime) && frameTime + 1e-9 >= nextLook_) {
        // Set before the outcome is known, so a look that leads to no tap also waits out the
        // interval.
        nextLook_ = frameTime + AutoPlayer::kLookInterval;
        const auto wanted = [this](const std::string& name) { return autoPlayer_.Wants(name); };
        if (auto tap = autoPlayer_.Next(frameTime, GameView::Look(wanted), screenWidth, screenHeight))
            QueueTap(*tap, frameTime);
    }
}

void GameSession::AfterFrame() {
    report_.Observe();
}

// The report is closed even when no file was asked for, because its hash can be read afterwards.
bool GameSession::Finish(std::string& error) {
    report_.Finish(engine::Time::frameCount());
    if (options_.report.empty()) return true;
    return report_.Write(options_.report, error);
}

// A negative limit means not asked for. When both frames and seconds are given, the first one
// reached ends the run; a limit of 0 frames is reached before any frame.
bool GameSession::Done(int64_t defaultFrames) const {
    if (engine::Application::quitRequested) return true;
    const int64_t frames = engine::Time::frameCount();
    if (options_.frames >= 0 && frames >= options_.frames) return true;
    // The margin absorbs rounding in the summed time: 600 frames of 1/60 s count as 10 s even if
    // the sum falls a hair short.
    if (options_.seconds >= 0 && engine::Time::unscaledTime() + 1e-9 >= options_.seconds) return true;
    if (options_.frames < 0 && options_.seconds < 0 && defaultFrames >= 0 && frames >= defaultFrames)
        return true;
    return false;
}

}  // namespace sidestrike
