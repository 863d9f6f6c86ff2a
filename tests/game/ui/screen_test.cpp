/*
 * Checks how a screen shows and hides in its three modes: fading a CanvasGroup, switching a
 * Canvas, or switching the whole object. Requests are made on a JournalScreen, time is stepped,
 * and the flags, the alpha and the order of the callbacks are compared. The rules covered are that
 * each request calls back once, that the last request decides the final state, and that a screen
 * lacking the part its mode needs falls back to object mode.
 */
#include "game/ui/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

class ScreenShowHideTest : public UIFixture {};

TEST_F(ScreenShowHideTest, FadesRunOnUnscaledTimeAndCallBackAtTheirEndInTheirOwnOrder) {
    JournalScreen* screen = AddScreen("A", ScreenType::GAME_TOP_HUD);
    screen->HideInstant();
    // With game time stopped, a fade that ran on scaled time would never end.
    engine::Time::SetTimeScale(0);
    std::vector<std::string> seen;
    screen->Show([&] { seen.push_back(screen->showProcess ? "shown, still showing" : "shown, done"); });
    // Show activates the object at once with alpha 0, but Shown() stays false until the fade is
    // over, somewhere between 0.25 s and 0.35 s.
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(screen->CanvasGroup()->alpha(), 0);
    StepSeconds(0.25);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(screen->Shown());
    StepSeconds(0.1);
    EXPECT_TRUE(screen->Shown());
    EXPECT_FLOAT_EQ(screen->CanvasGroup()->alpha(), 1);
    EXPECT_FALSE(screen->showProcess);

    screen->Hide([&] { seen.push_back(screen->hideProcess ? "hidden, still hiding" : "hidden, done"); });
    StepSeconds(0.35);
    // A show calls back before it clears its flag, a hide after.
    EXPECT_EQ(seen, (std::vector<std::string>{"shown, still showing", "hidden, done"}));
    EXPECT_FALSE(screen->Shown());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

// The requests are made without a step between them, so later ones arrive while the first is still
// unfinished. None may be dropped or merged without its callback, and the callbacks keep the order
// of the requests.
TEST_F(ScreenShowHideTest, RacingShowsAndHidesCallEveryCallbackOnceAndEndAsTheLastRequestSaysInEveryMode) {
    struct Case {
        Mode mode;
        std::vector<std::string> requests;  // asked in the same frame
        std::vector<std::string> calls;     // callbacks, in order
        bool shownAtEnd;
    };
    const Case cases[] = {
        {Mode::Fade, {"show", "hide"}, {"show", "hide"}, false},
        {Mode::Fade, {"show", "show", "hide", "hide"}, {"show", "show", "hide", "hide"}, false},
        {Mode::Fade, {"show", "hide", "show"}, {"show", "hide", "show"}, true},
        {Mode::Canvas, {"show", "show", "hide", "show"}, {"show", "show", "hide", "show"}, true},
        {Mode::Object, {"show", "hide", "hide"}, {"show", "hide", "hide"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.requests.size()));
        JournalScreen* screen = AddScreen("S", ScreenType::GAME_TOP_HUD, c.mode);
        screen->HideInstant();
        // The callbacks hold a reference to this vector, so they must have run before the loop
        // body ends.
        std::vector<std::string> calls;
        for (const std::string& request : c.requests)
            if (request == "show")
                screen->Show([&] { calls.push_back("show"); });
            else
                screen->Hide([&] { calls.push_back("hide"); });
        // Two seconds cover even four fades one after another, at most 4 * 0.35 = 1.4 s.
        StepSeconds(2);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(screen->Shown(), c.shownAtEnd);
        EXPECT_FALSE(screen->showProcess || screen->hideProcess);
    }
}

// Hide does not return early on a hidden screen: it activates the object at full alpha and runs
// the whole fade, calling back at its end.
TEST_F(ScreenShowHideTest, HidingAHiddenFadeScreenFlashesItAndFadesItOutAgain) {
    JournalScreen* screen = AddScreen("A", ScreenType::GAME_TOP_HUD);
    screen->HideInstant();
    int calls = 0;
    screen->Hide([&] { ++calls; });
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(screen->CanvasGroup()->alpha(), 1);
    StepSeconds(0.35);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(ScreenShowHideTest, ObjectModeWinsAndCanvasModeLeavesTheObjectAlone) {
    JournalScreen* both = AddScreen("Both", ScreenType::GAME_TOP_HUD, Mode::Canvas);
    // With both flags set the object is switched off and the Canvas stays enabled, which shows
    // that object mode is tested first.
    both->useObjectInstead = true;
    both->HideInstant();
    EXPECT_FALSE(both->gameObject()->activeSelf());
    EXPECT_TRUE(both->Canvas()->enabled());

    JournalScreen* canvas = AddScreen("Canvas", ScreenType::GAME_TOP_HUD, Mode::Canvas);
    canvas->HideInstant();
    EXPECT_FALSE(canvas->Canvas()->enabled());
    // Canvas mode never touches the active state, so ShowInstant leaves the object inactive while
    // Shown() already reports true.
    canvas->gameObject()->SetActive(false);
    canvas->ShowInstant();
    EXPECT_TRUE(canvas->Canvas()->enabled());
    EXPECT_FALSE(canvas->gameObject()->activeSelf());
    EXPECT_TRUE(canvas->Shown());
}

// The first request finds the part missing, logs the error and sets useObjectInstead, so the
// screen stays in object mode from then on. Object mode has no fade, so the callback arrives
// before any time is stepped. The message says NONE because no screen type was set.
TEST_F(ScreenShowHideTest, AScreenWithoutThePartItsModeNeedsIsShownAsAnObjectAfterAnErrorNamingIt) {
    for (bool canvasMode : {false, true}) {
        engine::GameObject* go = MakeObject(canvasMode ? "Bare canvas" : "Bare fade");
        JournalScreen* screen = go->AddComponent<JournalScreen>();
        screen->useCanvasInstead = canvasMode;
        int calls = 0;
        screen->Hide([&] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_TRUE(screen->useObjectInstead);
        const std::string part = canvasMode ? "Canvas for its canvas mode" : "CanvasGroup for its fade mode";
        EXPECT_EQ(Count("Screen " + go->name() + " (NONE) has no " + part +
                        ": it is shown and hidden as an object"),
                  1);
    }
}

}  // namespace
}  // namespace ui_test
