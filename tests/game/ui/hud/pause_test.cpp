/*
 * Drives the pause in a running level: the button, the pause popup, the question before leaving,
 * the countdown on resume, and the conditions under which the button does nothing. These share the
 * UI manager's open popups, the pause's own time scale read by PauseScale, and the runtime's graph
 * pause and input flag. A press on the button brings the scale to zero and stops graph and input;
 * resuming gives them back through the countdown, while leaving loads the scene again. Durations
 * are measured in unscaled time, because the game's time stands still during a pause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/i18n/localisation.h"
#include "game/abilities/ability.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/ui/hud/popup_pause.h"
#include "game/ui/hud/popup_really_exit.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/hud/screen_top_hud.h"
#include "game/ui/popup_countdown.h"
#include "tests/game/ui/in_level_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PopupCountdown;
using Orvik::UI::PopupPause;
using Orvik::UI::PopupReallyExit;
using Orvik::UI::ScreenControls;
using Orvik::UI::ScreenTopHUD;

// The pause button sits 80 canvas units from the top and left edges of the 1080 × 1920 screen.
constexpr float kPauseX = 80, kPauseY = 1920 - 80;

class PopupPauseTest : public InLevelFixture {
protected:
    PopupPause* Pause() const { return manager->GetScreen<PopupPause>(); }
    PopupCountdown* Countdown() const { return manager->GetScreen<PopupCountdown>(); }
    PopupReallyExit* Exit() const { return manager->GetScreen<PopupReallyExit>(); }
    // True as soon as the popup is present, even while it is still showing itself. OpenPause
    // therefore also waits on Shown and showProcess before a test presses anything in it.
    bool Open(ScreenType type) const { return manager->PopupPresent(type); }
    // Opens the pause by its button and waits for its show to end.
    void OpenPause() {
        // A failed ASSERT in this helper leaves only the helper, and the calling test goes on.
        // ASSERT also needs the function to return void.
        Tap(kPauseX, kPauseY);
        ASSERT_TRUE(Open(ScreenType::POPUP_PAUSE));
        ASSERT_TRUE(StepUntil([this] { return Pause()->Shown() && !Pause()->showProcess; }, 60));
    }
    // A record's title as a row shows it.
    static std::string Shown(const Orvik::Data::AbilityData& record) {
        // An empty title becomes the placeholder first, and the result is then looked up for a
        // translation. Text without a translation is shown as it stands.
        std::string title = record.Title.empty() ? std::string("[Title not filled]") : record.Title;
        if (std::string translated; engine::Localisation::TryGetTranslation(title, translated))
            return translated;
        return title;
    }
    // The names on screen, in the order of _createdItems. Rows that are destroyed or switched off
    // are skipped, so they do not count as shown.
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        for (const auto& row : Pause()->_createdItems)
            if (engine::GameObject* object = row.get(); object && object->activeSelf())
                names.push_back(object->GetComponent<PausePopupAbilityItem>()->_name->text());
        return names;
    }
};

TEST_F(PopupPauseTest, APressRunsTheGameDownToZeroIn0297SecondsAndStopsGraphInputAndControls) {
    Fight();
    Tap(kPauseX, kPauseY);
    // The frame just stepped opened it, and its tween took that frame's step already.
    const double start = engine::Time::unscaledTime() - 1.0 / 60;
    // LineOf gives -1 when no line of the log matches.
    EXPECT_NE(LineOf("showing popup: POPUP_PAUSE"), -1);
    EXPECT_TRUE(runtime->IsGraphPaused());
    EXPECT_FALSE(runtime->inputEnabled);
    while (PauseScale() > 0 && engine::Time::unscaledTime() - start < 1) Step();
    const double reached = engine::Time::unscaledTime() - start;
    // The scale can only be seen at zero on a whole frame, hence the tolerance of one: 0.297 s is
    // 17.82 frames at 60 a second, so it shows at the 18th, after 0.3 s.
    EXPECT_NEAR(reached, 0.297, 1.0 / 60) << "0.99 × the popup's hideSeconds";
    // Gives TimeManager one more frame, so that the overall scale also stands at the zero that
    // PauseScale already reports.
    Step();
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0);
    EXPECT_FALSE(manager->GetScreen<ScreenControls>()->Shown());

    // The popup covers the button; a second press reaching it opens nothing.
    const int from = static_cast<int>(engine::Log::Lines().size());
    manager->GetScreen<ScreenTopHUD>()->OnPause();
    EXPECT_NE(LineOf("cannot show popup POPUP_PAUSE twice", from), -1);
}

TEST_F(PopupPauseTest, ResumeCountsDownFrozenReleasesTheSlowDownDuringTheOneAndGivesPlayBack) {
    Fight();
    OpenPause();
    const int from = static_cast<int>(engine::Log::Lines().size());
    // Pressed twice with no frame between, the case of a quick double tap: the first press closes
    // the popup, and the second must not report again.
    Pause()->resume->Press();
    Pause()->resume->Press();
    EXPECT_EQ(amp.Of("Pause_screen").size(), 1u) << "a second press of the closed popup sends nothing";
    ASSERT_EQ(amp.Of("Pause_screen").size(), 1u);
    // The event carries its flags as the texts "True" and "False", not as booleans.
    EXPECT_EQ(amp.Of("Pause_screen")[0].at("clicked_continue"), "True");
    EXPECT_EQ(amp.Of("Pause_screen")[0].at("clicked_go_menu"), "False");
    EXPECT_NE(LineOf("showing popup: POPUP_COUNTDOWN", from), -1);

    const double start = engine::Time::unscaledTime();
    std::vector<std::string> digits;
    double releasedAt = -1;
    std::string releasedDuring;
    // The limit of 5 s ends the loop if the countdown never closes; the checks after it then fail
    // instead of the test hanging.
    while (Open(ScreenType::POPUP_COUNTDOWN) && engine::Time::unscaledTime() - start < 5) {
        const std::string digit = Countdown()->label->text();
        // Kept only when it differs from the last one, so the many frames that show "3" leave a
        // single entry.
        if (digits.empty() || digits.back() != digit) digits.push_back(digit);
        EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0) << "frozen while it counts";
        // Notes the first frame on which the pause's own scale is back at 1. The overall scale
        // must still be 0 then, as checked just above, so the game does not move before the
        // countdown is over.
        if (releasedAt < 0 && PauseScale() >= 1) {
            releasedAt = engine::Time::unscaledTime() - start;
            releasedDuring = digit;
        }
        EXPECT_FALSE(runtime->inputEnabled);
        Step();
    }
    const double lasted = engine::Time::unscaledTime() - start;
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    // Each step of a fixed length waits at least that long: at 60 frames a second, longer.
    EXPECT_GE(lasted, 2.5);
    EXPECT_EQ(releasedDuring, "1");
    // Still -1 if the release was never seen while the countdown was open.
    EXPECT_GE(releasedAt, 0);
    EXPECT_TRUE(runtime->inputEnabled);
    EXPECT_FALSE(runtime->IsGraphPaused());
    // Play returns with the frame after the countdown has closed, not during its last one.
    Step();
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
    // The controls may still be in the middle of their show, so either state counts as back.
    EXPECT_TRUE(manager->GetScreen<ScreenControls>()->Shown() ||
                manager->GetScreen<ScreenControls>()->showProcess);
}

TEST_F(PopupPauseTest, HomeAsksFirstStayKeepsThePauseAndLeavingReportsOnceAndReloads) {
    Fight();
    OpenPause();
    Pause()->home->Press();
    ASSERT_TRUE(Open(ScreenType::POPUP_REALLY_EXIT));
    ASSERT_TRUE(StepUntil([this] { return Exit()->Shown(); }, 60));
    EXPECT_EQ(Exit()->text->text(), "Leave the level?\nYour progress in it will be lost.");
    Exit()->stay->Press();
    // Time for the question to close, so the checks see what staying leaves behind.
    StepSeconds(0.6);
    EXPECT_FALSE(Open(ScreenType::POPUP_REALLY_EXIT));
    EXPECT_TRUE(Open(ScreenType::POPUP_PAUSE)) << "staying keeps the pause";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0);
    // Neither opening the question nor staying sends the event; only a choice that ends the pause
    // does.
    EXPECT_TRUE(amp.Of("Pause_screen").empty());

    Pause()->home->Press();
    ASSERT_TRUE(StepUntil([this] { return Exit()->Shown(); }, 60));
    // Turns false when the runtime it points to is destroyed, which is how the test knows that the
    // scene was replaced and not merely reset.
    const engine::Ref<::Runtime> before(runtime);
    Exit()->exit->Press();
    // A second press before any frame has run must not send a second event.
    Exit()->exit->Press();
    ASSERT_EQ(amp.Of("Pause_screen").size(), 1u);
    EXPECT_EQ(amp.Of("Pause_screen")[0].at("clicked_go_menu"), "True");
    EXPECT_EQ(amp.Of("Pause_screen")[0].at("clicked_continue"), "False");
    Step(2);
    EXPECT_FALSE(before) << "the scene was loaded afresh";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
    EXPECT_FLOAT_EQ(PauseScale(), 1) << "the request is gone";
}

TEST_F(PopupPauseTest, RowsFollowTheAbilitiesTableOneForEachIdHeld) {
    Fight();
    Orvik::RuntimeFlow::Character* hero = Hero();
    ASSERT_NE(hero, nullptr);
    // Two abilities with assets the hero does not hold yet, added in the reverse of table order,
    // the first of them twice.
    auto& table = Orvik::Data::DB::Instance()->abilities()->Items();
    // Filled in table order, so fresh[0] stands before fresh[1] in the table, which the order
    // check at the end relies on.
    std::vector<const Orvik::Data::AbilityData*> fresh;
    for (const auto& record : table) {
        const bool held = std::any_of(hero->Abilities().begin(), hero->Abilities().end(),
                                      [&](const auto& a) { return a->abilityID == record.itemId; });
        // Records whose asset is not an ability are passed over, since there would be nothing to
        // hand to AddAbility.
        if (!held && dynamic_cast<Orvik::RuntimeFlow::Ability*>(record.so.get())) fresh.push_back(&record);
    }
    ASSERT_GE(fresh.size(), 2u);
    // Added as second, first, second. The rows must still read first, second: table order, with
    // the repeated ability listed once.
    for (const auto* record : {fresh[1], fresh[0], fresh[1]})
        hero->AddAbility(dynamic_cast<Orvik::RuntimeFlow::Ability*>(record->so.get()), record->itemId);
    Step();

    std::vector<std::string> expected;
    std::vector<Orvik::Data::AbilityData::ItemID> seen;
    for (const auto& record : table) {
        // The table may hold several records with one id. The first of them gives the row its
        // title, and the others are skipped.
        if (std::find(seen.begin(), seen.end(), record.itemId) != seen.end()) continue;
        const bool held = std::any_of(hero->Abilities().begin(), hero->Abilities().end(),
                                      [&](const auto& a) { return a->abilityID == record.itemId; });
        if (!held) continue;
        seen.push_back(record.itemId);
        expected.push_back(Shown(record));
    }
    OpenPause();
    EXPECT_EQ(Rows(), expected);
    const auto first = std::find(expected.begin(), expected.end(), Shown(*fresh[0]));
    const auto second = std::find(expected.begin(), expected.end(), Shown(*fresh[1]));
    // Only second is checked against the end. If first were missing it would equal the end too,
    // and the comparison below would fail.
    ASSERT_NE(second, expected.end());
    EXPECT_LT(first, second) << "table order, not the order they came in";

    // A second showing lists them afresh.
    Pause()->resume->Press();
    // The countdown is already open when the press returns, so waiting for it to be gone means
    // waiting for the resume to finish.
    ASSERT_TRUE(StepUntil([this] { return !Open(ScreenType::POPUP_COUNTDOWN); }, 300));
    OpenPause();
    EXPECT_EQ(Rows(), expected);
}

// A countdown without a pause before it (the revive's) calls back while graph and input are
// still held, and leaves "PauseMenu" neutral.
TEST_F(PopupPauseTest, ACountdownCallsBackBeforeItGivesGraphAndInputBack) {
    Fight();
    // No pause popup runs in this test, so graph and input are held by hand for the countdown to
    // release.
    runtime->Pause();
    runtime->inputEnabled = false;
    // Both start at the opposite of what is expected, so a callback that never runs cannot pass
    // the checks.
    bool pausedAtCallback = false, inputAtCallback = true;
    int calls = 0;
    manager->ShowPopup<PopupCountdown>([&](bool done) {
        EXPECT_TRUE(done);
        ++calls;
        pausedAtCallback = runtime->IsGraphPaused();
        inputAtCallback = runtime->inputEnabled;
    });
    ASSERT_TRUE(StepUntil([this] { return !Open(ScreenType::POPUP_COUNTDOWN); }, 300));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pausedAtCallback);
    EXPECT_FALSE(inputAtCallback);
    // Released by the time the popup is gone, though both were still held inside the callback.
    EXPECT_FALSE(runtime->IsGraphPaused());
    EXPECT_TRUE(runtime->inputEnabled);
    EXPECT_FLOAT_EQ(PauseScale(), 1);
}

// Adds nothing to the fixture; it gives the button's tests a suite of their own.
class TopHUDTest : public InLevelFixture {};

TEST_F(TopHUDTest, APressOpensNothingWhileTheHeroIsDeadInputIsBlockedOrAnAbilityIsBusy) {
    Fight();
    ScreenTopHUD* top = manager->GetScreen<ScreenTopHUD>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetScreenType(), ScreenType::GAME_TOP_HUD);
    ASSERT_TRUE(top->pauseButton->gameObject()->activeSelf());
    Orvik::RuntimeFlow::Character* hero = Hero();
    ASSERT_FALSE(hero->Abilities().empty());
    Orvik::RuntimeFlow::Ability& first = *hero->Abilities().front();

    // Each obstacle is set alone and taken away before the next, so one cannot hide that another
    // fails to block. A popup opened by either press would still be present at the check below.
    manager->inputAllowed = false;
    top->OnPause();
    manager->inputAllowed = true;
    first.Busy = true;
    top->OnPause();
    first.Busy = false;
    EXPECT_FALSE(manager->PopupPresent(ScreenType::POPUP_PAUSE));
    top->OnPause();
    EXPECT_TRUE(manager->PopupPresent(ScreenType::POPUP_PAUSE)) << "and with nothing in the way it opens";
    // Clears the popup just opened; left in place, it would make the check on the dead hero fail
    // whatever the button did.
    manager->HidePopupInstant(ScreenType::POPUP_PAUSE);

    // A shield may take a blow or two.
    for (int i = 0; i < 10 && !hero->IsDead(); ++i) {
        hero->AddDamage(1e9f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
        Step();
    }
    ASSERT_TRUE(hero->IsDead());
    top->OnPause();
    EXPECT_FALSE(manager->PopupPresent(ScreenType::POPUP_PAUSE));
}

TEST_F(TopHUDTest, AFirstSessionPlayerHasNoPauseButtonForTheWholeLoadOfTheScene) {
    // The state is set from within Load, so that the scene comes up with it.
    Load(1, [] { Save().ftueState.SetValue(Inventory::FTUEState::FIRST_SESSION); });
    ScreenTopHUD* top = manager->GetScreen<ScreenTopHUD>();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->pauseButton->gameObject()->activeSelf());
    // Clearing the state and showing the HUD again must not bring the button back: the choice was
    // made for this load and is not taken anew at each show.
    Save().ftueState.SetValue(Inventory::FTUEState::NONE);
    manager->GoToComposition(Composition::GAME_HUD_MAIN);
    StepSeconds(0.5);
    EXPECT_TRUE(top->Shown());
    EXPECT_FALSE(top->pauseButton->gameObject()->activeSelf());
    // A touch where the button would be must find nothing to press either.
    Tap(kPauseX, kPauseY);
    EXPECT_FALSE(manager->PopupPresent(ScreenType::POPUP_PAUSE));
}

}  // namespace
}  // namespace ui_test
