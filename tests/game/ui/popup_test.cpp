/*
 * Covers the show and hide animation of popups and the manager's registry of open ones. The two do
 * not move together: the registry changes as soon as an opening or closing is requested, while the
 * popup needs its fades to follow, and the cases step between the two. The rest checks what the
 * buttons answer and the wait for the energy video, which reads the wall clock instead of game
 * time.
 */
#include "game/ui/popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/core/time.h"
#include "game/save/inventory.h"
#include "game/ui/popup_continue.h"
#include "game/ui/popup_no_energy.h"
#include "game/ui/popup_no_internet.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PopupContinue;
using Orvik::UI::PopupNoEnergy;
using Orvik::UI::PopupNoInternet;

// Backdrop 0.18 s, then content 0.3 s.
constexpr double kBackdropShow = 0.18 + 0.3;

class PopupTest : public UIFixture {
protected:
    PopupTest() {
        energy = AddTemplate<PopupNoEnergy>("templates/ui/popup_no_energy");
        internet = AddTemplate<PopupNoInternet>("templates/ui/popup_no_internet");
        again = AddTemplate<PopupContinue>("templates/ui/popup_continue");
        manager = MakeManager();
    }
    // Opens the no-energy popup with a callback that records the answers.
    void OpenEnergy() {
        // Every opening appends to the same list, so an answer from a reopened popup lands next to
        // earlier ones.
        manager->ShowPopup<PopupNoEnergy>([this](bool value) { answers.push_back(value); });
    }

    PopupNoEnergy* energy = nullptr;
    PopupNoInternet* internet = nullptr;
    PopupContinue* again = nullptr;
    UIManager* manager = nullptr;
    std::vector<bool> answers;
};

TEST_F(PopupTest, TheBackdropFadesInBeforeTheContentAndOutAfterIt) {
    // With game time stopped, the fades can only finish if they run on unscaled time.
    engine::Time::SetTimeScale(0);
    int shownCalls = 0, hiddenCalls = 0;
    energy->Show([&] { ++shownCalls; });
    StepSeconds(0.18);
    EXPECT_FLOAT_EQ(energy->backdrop->alpha(), 1);
    // The backdrop's 0.18 s have just passed, so the content has barely begun its own 0.3 s.
    EXPECT_LT(energy->root->alpha(), 0.5f);
    EXPECT_FALSE(energy->Shown());
    StepSeconds(0.3);
    EXPECT_TRUE(energy->Shown());
    EXPECT_FLOAT_EQ(energy->root->alpha(), 1);
    EXPECT_EQ(shownCalls, 1);

    energy->Show([&] { ++shownCalls; });  // already shown: nothing, no callback
    energy->Hide([&] { ++hiddenCalls; });
    // Hiding runs in reverse: 0.3 s for the content, then 0.18 s for the backdrop. The popup
    // counts as shown until both are over.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(energy->root->alpha(), 0);
    EXPECT_GT(energy->backdrop->alpha(), 0.5f);
    EXPECT_TRUE(energy->Shown());
    StepSeconds(0.18);
    EXPECT_FALSE(energy->Shown());
    EXPECT_FALSE(energy->backdrop->gameObject()->activeSelf());
    EXPECT_FALSE(energy->gameObject()->activeSelf());
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(hiddenCalls, 1);
}

TEST_F(PopupTest, APopupReopenedDuringItsHideShowsAgainAndStillAnswers) {
    OpenEnergy();
    StepSeconds(kBackdropShow);
    manager->HidePopup(ScreenType::POPUP_NO_ENERGY);
    // A few frames leave the hide under way when the popup is asked for again.
    Step(3);
    OpenEnergy();
    // The second opening is accepted because HidePopup dropped the popup from the registry at
    // once, before its fade ended.
    EXPECT_EQ(Count("showing popup: POPUP_NO_ENERGY"), 2);
    // Leaves 0.5 s for the rest of the hide, then the time of a full show.
    StepSeconds(0.5 + kBackdropShow);
    EXPECT_TRUE(energy->Shown());
    EXPECT_TRUE(energy->gameObject()->activeSelf());
    energy->close->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The close button only answers; removing the popup is left to whoever opened it.
    EXPECT_TRUE(manager->PopupPresent(ScreenType::POPUP_NO_ENERGY));
}

TEST_F(PopupTest, APopupClosedDuringItsShowHidesOnceTheShowHasEnded) {
    OpenEnergy();
    Step(3);
    int hidden = 0;
    manager->HidePopup(ScreenType::POPUP_NO_ENERGY, [&] { ++hidden; });
    // Show and hide take 0.48 s each, 0.96 s in a row, which fits in these 0.98 s.
    StepSeconds(kBackdropShow + 0.5);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(energy->Shown());
    EXPECT_FALSE(energy->gameObject()->activeSelf());
}

TEST_F(PopupTest, TheRegistryRefusesASecondOpeningAndForgetsAClosedPopupAtOnce) {
    OpenEnergy();
    std::vector<bool> second;
    manager->ShowPopup<PopupNoEnergy>([&](bool value) { second.push_back(value); });
    EXPECT_EQ(Count("cannot show popup POPUP_NO_ENERGY twice"), 1);
    manager->ShowPopup<PopupNoInternet>();
    // The no-energy and no-internet popups; the refused second opening adds nothing.
    EXPECT_EQ(manager->CurrentPopupsCount(), 2);
    StepSeconds(kBackdropShow);
    energy->close->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(second.empty());

    int calls = 0;
    manager->HidePopup(ScreenType::POPUP_CONTINUE, [&] { ++calls; });  // not open: no callback
    manager->HidePopupInstant(ScreenType::POPUP_NO_INTERNET);
    EXPECT_EQ(Count("hiding popup: POPUP_NO_INTERNET"), 1);
    EXPECT_FALSE(internet->gameObject()->activeSelf());
    manager->HideAllPopups();
    EXPECT_EQ(Count("hiding all popups"), 1);
    // Empty right away, although the energy popup still needs the step below to fade out.
    EXPECT_EQ(manager->CurrentPopupsCount(), 0);
    StepSeconds(kBackdropShow);
    EXPECT_FALSE(energy->Shown());
    EXPECT_EQ(calls, 0);
}

TEST_F(PopupTest, TheEnergyVideoOfferShowsWhenReadyAndItsCountdownChangesOnceASecond) {
    // A clock that moves only when told to, so the countdown can be checked to the second however
    // many frames pass.
    auto& clock = engine::Clock::Set(std::make_unique<engine::ManualClock>(1'700'000'000));
    OpenEnergy();
    Step();
    EXPECT_FALSE(energy->cannotUseAdRoot->activeSelf());  // never took the video: ready

    Inventory::Instance()->lastEnergyAdUse.SetValue(clock.UnixSeconds() - 10);
    Step();
    EXPECT_TRUE(energy->cannotUseAdRoot->activeSelf());
    // 10 s gone and 49:50 left put the whole wait at 50 minutes.
    EXPECT_EQ(energy->cannotUseAdText->text(), "00:49:50");
    manager->HidePopupInstant(ScreenType::POPUP_NO_ENERGY);
    // A marker that any rewrite of the label would replace. It survives the reopening because the
    // second has not changed.
    energy->cannotUseAdText->SetText("as left");
    OpenEnergy();
    Step(5);
    EXPECT_EQ(energy->cannotUseAdText->text(), "as left");  // still the same second
    clock.Advance(1);
    Step();
    EXPECT_EQ(energy->cannotUseAdText->text(), "00:49:49");
}

TEST_F(PopupTest, ContinueAnswersByItsButtonsAndNoInternetsButtonClosesIt) {
    std::vector<bool> got;
    manager->ShowPopup<PopupContinue>([&](bool value) { got.push_back(value); });
    StepSeconds(kBackdropShow);
    again->continueFromSave->Press();
    // A first answer does not block the second button, so both arrive, in the order pressed.
    again->startAgain->Press();
    EXPECT_EQ(got, (std::vector<bool>{true, false}));

    manager->ShowPopup<PopupNoInternet>();
    // Enough for this popup, though the no-energy one needs 0.48 s.
    StepSeconds(0.3);
    EXPECT_TRUE(internet->Shown());
    internet->ok->Press();
    // Unlike the close button of the no-energy popup, this one takes its popup out of the registry
    // itself; the fade follows.
    EXPECT_FALSE(manager->PopupPresent(ScreenType::POPUP_NO_INTERNET));
    StepSeconds(0.35);
    EXPECT_FALSE(internet->Shown());
}

}  // namespace
}  // namespace ui_test
