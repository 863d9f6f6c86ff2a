/*
 * Checks the automatic player against hand-made views of the screen, with no game running. Choose
 * is tested as a decision on a single view, while Next adds time and memory: the pace of taps, the
 * wait after the no-energy popup, a super punch that does not go off, and a tutorial step to come
 * back from. Wants, which tells which buttons are worth looking for, must agree with what the
 * player presses. One test reads the game's UI templates to see that those buttons exist there.
 */
#include "app/sidestrike/auto_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/json_view.h"

namespace sidestrike {
namespace {

// The expected street taps follow from this size: 135 and 405 are a quarter and three quarters of
// the width, and 480 is half the height.
constexpr float kWidth = 540, kHeight = 960;

// A fight with a living hero. Offsets are measured from the hero, negative to the left and
// positive to the right.
GameView Fight(std::initializer_list<float> offsets) {
    GameView view;
    view.fighting = true;
    view.heroAlive = true;
    for (float offset : offsets) view.foes.push_back({offset});
    return view;
}

// Most cases do not care which screen a button is on, so that name may be left out.
GameView::Button Button(const std::string& name, float x, float y, const std::string& screen = "") {
    return {name, x, y, screen};
}

TEST(AutoPlayerTest, ChoosesFromWhatTheScreenShows) {
    GameView withSuper = Fight({-2});
    withSuper.buttons = {Button("SuperPunch", 270, 115)};
    GameView inRedCircle = Fight({2});
    // Each danger is a centre and a reach. The first covers 4 to 6 and misses the hero at 0; the
    // second covers -1 to 2 and does not, so the way out is to the left.
    inRedCircle.dangers = {{5, 1}, {0.5f, 1.5f}};  // the second is under the hero, centred right of it
    GameView besideRedCircle = Fight({1.5f});
    // Covers 1.5 to 3.5, which stops short of the hero.
    besideRedCircle.dangers = {{2.5f, 1}};
    // The backdash prompt: the thug close on the right, its blow on the hero, the finger on the left.
    GameView fingerLeft = Fight({1});
    // Covers -2 to 1, centred to the left, so both escaping it and striking the enemy would mean a
    // tap on the right. Only the finger points left.
    fingerLeft.dangers = {{-0.5f, 1.5f}};
    fingerLeft.finger = true;
    // Left of the middle at 270. Only the half counts: the expected tap is at 135, not at the
    // finger itself.
    fingerLeft.fingerX = 120;
    GameView fingerRight = Fight({-1});
    fingerRight.finger = true;
    fingerRight.fingerX = 400;
    GameView deadHero = Fight({1});
    // There is still an enemy to the right, so a player that ignored the hero's death would tap at
    // 405 and not press Continue.
    deadHero.heroAlive = false;
    deadHero.buttons = {Button("Continue", 100, 200)};
    GameView lobby;
    lobby.buttons = {Button("Shop", 500, 50), Button("PlayDisabled", 270, 211), Button("Play", 270, 211)};
    GameView winScreen;
    // X2Free stands apart from the other two, so x = 390 shows which of them was chosen.
    winScreen.buttons = {Button("X2", 150, 240), Button("NoThanks", 270, 150), Button("X2Free", 390, 240)};
    GameView revive;
    revive.buttons = {Button("Revive", 270, 500), Button("Decline", 270, 300)};
    GameView noEnergy;
    noEnergy.buttons = {Button("Close", 270, 130, "PopupNoEnergy")};
    GameView menuBarOnly;
    menuBarOnly.buttons = {Button("Superpowers", 50, 50), Button("Skins", 150, 50)};

    struct Case {
        const char* what;
        GameView view;
        AutoPlayer::Mode mode;
        std::optional<std::pair<float, float>> tap;
    };
    // An empty tap means the player should do nothing. Nearest goes by distance on either side: of
    // 3 and -5 it is 3, so the tap goes right; of -20 and 30 it is -20, so it goes left.
    const Case cases[] = {
        {"nearest enemy on the right", Fight({3, -5}), AutoPlayer::Mode::Fight, {{405, 480}}},
        {"nearest enemy on the left", Fight({4, -1.5f}), AutoPlayer::Mode::Fight, {{135, 480}}},
        {"a far enemy is walked to", Fight({-20, 30}), AutoPlayer::Mode::Fight, {{135, 480}}},
        {"a street without enemies", Fight({}), AutoPlayer::Mode::Fight, std::nullopt},
        {"a full super punch comes first", withSuper, AutoPlayer::Mode::Fight, {{270, 115}}},
        {"out of a danger, away from its centre", inRedCircle, AutoPlayer::Mode::Fight, {{135, 480}}},
        {"a danger beside the hero is no matter", besideRedCircle, AutoPlayer::Mode::Fight, {{405, 480}}},
        {"a tutorial finger's half beats a danger and the nearest enemy",
         fingerLeft,
         AutoPlayer::Mode::Fight,
         {{135, 480}}},
        {"a finger on the right half", fingerRight, AutoPlayer::Mode::Fight, {{405, 480}}},
        {"idle stays in a danger", inRedCircle, AutoPlayer::Mode::Idle, std::nullopt},
        {"idle never fights", withSuper, AutoPlayer::Mode::Idle, std::nullopt},
        {"a dead hero's screen is worked, not the street", deadHero, AutoPlayer::Mode::Fight, {{100, 200}}},
        {"the lobby's Play, not the shop or a disabled Play", lobby, AutoPlayer::Mode::Fight, {{270, 211}}},
        {"idle still presses Play", lobby, AutoPlayer::Mode::Idle, {{270, 211}}},
        {"the free x2, not the video one nor no thanks", winScreen, AutoPlayer::Mode::Idle, {{390, 240}}},
        {"a fighter takes the revive", revive, AutoPlayer::Mode::Fight, {{270, 500}}},
        {"an idle player declines it", revive, AutoPlayer::Mode::Idle, {{270, 300}}},
        {"the no-energy popup is closed", noEnergy, AutoPlayer::Mode::Idle, {{270, 130}}},
        {"the menu bar's pages are left alone", menuBarOnly, AutoPlayer::Mode::Fight, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new player for each case, so nothing remembered from one view can affect the next.
        const auto tap = AutoPlayer(c.mode).Choose(c.view, kWidth, kHeight);
        // Has to be an ASSERT: past it, a tap means an expected tap is there to be read too.
        ASSERT_EQ(tap.has_value(), c.tap.has_value()) << c.what;
        if (!tap) continue;
        EXPECT_FLOAT_EQ(tap->x, c.tap->first) << c.what;
        EXPECT_FLOAT_EQ(tap->y, c.tap->second) << c.what;
        EXPECT_TRUE(tap->option.empty()) << c.what;
    }
}

TEST(AutoPlayerTest, TapsAtAPersonsPaceAndWaitsWhenThereIsNothingToDo) {
    AutoPlayer player;
    const GameView fight = Fight({2});
    // The first tap waits as well: half an interval from time 0 is too soon.
    EXPECT_FALSE(player.Next(AutoPlayer::kInterval / 2, fight, kWidth, kHeight));
    ASSERT_TRUE(player.Next(AutoPlayer::kInterval, fight, kWidth, kHeight));
    // Only half an interval after the tap just made.
    EXPECT_FALSE(player.Next(AutoPlayer::kInterval * 1.5, fight, kWidth, kHeight));
    // Nothing to do takes no turn: the first look with something to do is answered at once.
    EXPECT_FALSE(player.Next(AutoPlayer::kInterval * 2, Fight({}), kWidth, kHeight));
    // Just after the look that found nothing. Had that look used up the turn, the next tap would
    // have to wait until three intervals.
    const auto tap = player.Next(AutoPlayer::kInterval * 2 + 0.01, fight, kWidth, kHeight);
    ASSERT_TRUE(tap);
    // The tap carries the time of the look that produced it.
    EXPECT_DOUBLE_EQ(tap->time, AutoPlayer::kInterval * 2 + 0.01);
}

// Pressing Play again at once would only bring the popup back, so the player remembers when it
// closed one.
TEST(AutoPlayerTest, AfterTheNoEnergyPopupItLeavesPlayAloneUntilAnEnergyHadTimeToRefill) {
    GameView popup;
    popup.buttons = {Button("Close", 270, 130, AutoPlayer::kNoEnergyPopup)};
    GameView lobby;
    lobby.buttons = {Button("Play", 270, 211, "ScreenLocationList")};
    AutoPlayer player;
    // The wait counts from this tap at time 1, which is why 1 is added to kEnergyWait below.
    ASSERT_TRUE(player.Next(1, popup, kWidth, kHeight));
    EXPECT_FALSE(player.Next(2, lobby, kWidth, kHeight));
    // Half a second short of the wait, with the same lobby as before: still no tap.
    EXPECT_FALSE(player.Next(1 + AutoPlayer::kEnergyWait - 0.5, lobby, kWidth, kHeight));
    const auto play = player.Next(1 + AutoPlayer::kEnergyWait, lobby, kWidth, kHeight);
    ASSERT_TRUE(play);
    EXPECT_FLOAT_EQ(play->y, 211);
}

TEST(AutoPlayerTest, ASuperPunchThatStaysFullIsLeftAloneUntilItGoes) {
    GameView full = Fight({2});
    full.buttons = {Button("SuperPunch", 270, 115)};
    AutoPlayer player;
    double time = 0;
    auto next = [&](const GameView& view) {
        // Moves time on by a whole interval per look, so the pace is never the reason for a
        // missing tap.
        return player.Next(time += AutoPlayer::kInterval, view, kWidth, kHeight);
    };
    // The button is at y = 115 and street taps are at 480, so y tells the two apart.
    for (int press = 0; press < AutoPlayer::kSuperTries; ++press) EXPECT_FLOAT_EQ(next(full)->y, 115);
    EXPECT_FLOAT_EQ(next(full)->x, 405);  // the enemy, not the dead button
    // A view without the button is what lets the player try it again.
    EXPECT_FLOAT_EQ(next(Fight({2}))->x, 405);
    EXPECT_FLOAT_EQ(next(full)->y, 115);  // full again after it went: worth a press
}

// A look skips the buttons the player would not press; it must not skip one it would.
TEST(AutoPlayerTest, ALookSeeksEveryButtonItMayPressAndNoOther) {
    for (const auto mode : {AutoPlayer::Mode::Fight, AutoPlayer::Mode::Idle}) {
        const AutoPlayer player(mode);
        // Wants and ButtonsToPress have to agree; a button in the list that Wants refused would be
        // skipped by a look and never pressed.
        for (const auto& name : AutoPlayer::ButtonsToPress(mode)) EXPECT_TRUE(player.Wants(name)) << name;
        EXPECT_TRUE(player.Wants(AutoPlayer::kNoEnergyClose));
        // An idle player does not fight, so it has no use for the super punch.
        EXPECT_EQ(player.Wants(AutoPlayer::kSuperPunch), mode == AutoPlayer::Mode::Fight);
        for (const char* name : {"Shop", "Skins", "X2", "PlayDisabled"})
            EXPECT_FALSE(player.Wants(name)) << name;
    }
}

// The names the player looks for are the screens' own: a renamed button would leave it standing.
TEST(AutoPlayerTest, EveryButtonItPressesIsOnAScreenOfTheGame) {
    // What the templates contain, gathered over all files before anything is checked, since a
    // button may be on any screen.
    struct Found {
        std::set<std::string> buttons;
        std::set<std::string> buttonsOnNoEnergy;
        bool superPunch = false;
    } found;
    const auto folder = engine::Assets::Root() / "templates" / "ui";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const auto doc = engine::JsonDocument::ParseFile(entry.path().string(), entry.path().string());
        const auto root = doc.root();
        const auto rootName = root.Find("name");
        // The popup is recognised by the name of its root object, not by its file name.
        const bool noEnergy = rootName && rootName->GetString() == AutoPlayer::kNoEnergyPopup;
        // A std::function, because the lambda calls itself for the children and so needs a name it
        // can capture.
        std::function<void(engine::JsonView)> walk = [&](engine::JsonView object) {
            const auto name = object.Find("name");
            // An object without a name adds no button, but its children are still visited.
            if (const auto components = object.Find("components"))
                for (size_t i = 0; name && i < components->size(); ++i) {
                    const auto type = (*components)[i].Find("type");
                    if (!type) continue;
                    if (type->GetString() == "Button") {
                        found.buttons.insert(name->GetString());
                        if (noEnergy) found.buttonsOnNoEnergy.insert(name->GetString());
                    }
                    // The super punch has a component type of its own, so it would not turn up
                    // among the plain buttons.
                    if (type->GetString() == "ButtonSuperPunch" && name->GetString() == "SuperPunch")
                        found.superPunch = true;
                }
            if (const auto children = object.Find("children"))
                for (size_t i = 0; i < children->size(); ++i) walk((*children)[i]);
        };
        walk(root);
    }
    for (const auto mode : {AutoPlayer::Mode::Fight, AutoPlayer::Mode::Idle})
        for (const auto& name : AutoPlayer::ButtonsToPress(mode))
            EXPECT_TRUE(found.buttons.count(name)) << name << " is on no screen under " << folder;
    // Checked against the popup alone: a button of the same name on another screen would not close
    // this one.
    EXPECT_TRUE(found.buttonsOnNoEnergy.count(AutoPlayer::kNoEnergyClose));
    EXPECT_TRUE(found.superPunch);
}

TEST(AutoPlayerTest, FollowsAMenuTutorialStepToItsScreenAndBackOutOfIt) {
    // The bar's highlighted button behind the blackout; Play is out of reach there.
    GameView lifted;
    // The highlight is given as a position, not as a button, and the view lists no buttons at all.
    lifted.highlight = true;
    lifted.highlightX = 162;
    lifted.highlightY = 50;
    GameView led;  // the screen it opened: its own way out, and the lobby's Play is gone
    led.buttons = {Button("Back", 45, 915, "ScreenAbilities")};
    GameView lobby;
    // Has a Back button too, so the last step shows that Play is chosen over it once the player
    // has returned.
    lobby.buttons = {Button("Play", 270, 211), Button("Back", 45, 915, "Elsewhere")};

    // One player for the whole sequence, because being led to a screen is something it has to
    // remember between looks.
    AutoPlayer player;
    EXPECT_FALSE(player.Wants("Back"));  // a Back it was not led to is no business of it
    double time = 0;
    auto next = [&](const GameView& view) {
        return player.Next(time += AutoPlayer::kInterval, view, kWidth, kHeight);
    };
    auto tap = next(lifted);
    ASSERT_TRUE(tap);
    EXPECT_FLOAT_EQ(tap->x, 162);
    EXPECT_FLOAT_EQ(tap->y, 50);
    // Following the highlight is what makes Back worth looking for.
    EXPECT_TRUE(player.Wants("Back"));
    tap = next(led);
    ASSERT_TRUE(tap);
    EXPECT_FLOAT_EQ(tap->y, 915);
    // One press uses that up, so the player does not keep backing out of later screens.
    EXPECT_FALSE(player.Wants("Back"));
    tap = next(lobby);
    ASSERT_TRUE(tap);
    EXPECT_FLOAT_EQ(tap->y, 211);  // once back, the road's own buttons again

    GameView fightWithHighlight = Fight({2});
    fightWithHighlight.highlight = true;
    // Far from the expected 405, so following the highlight during a fight would show.
    fightWithHighlight.highlightX = 10;
    EXPECT_FLOAT_EQ(AutoPlayer().Choose(fightWithHighlight, kWidth, kHeight)->x, 405);  // a fight is fought
}

}  // namespace
}  // namespace sidestrike
