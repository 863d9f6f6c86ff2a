/*
 * Plays the revive offer through its three ways out: the timer running down, the decline button
 * and the rewarded video. Offer() loads the lobby, opens the popup through the manager and
 * collects every answer, so each case can check both the value and that it came once. The game is
 * slowed to a crawl meanwhile, so the countdown is measured in unscaled time.
 */
#include "game/ui/popup_revive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/game/ui/in_level_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PopupRevive;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// The offer opened over the lobby of the level at index 1, its answers recorded.
class PopupReviveTest : public InLevelFixture {
protected:
    // Lobby() has to run first, since loading the scene is what sets the manager and runtime used
    // here. Level index 1 is shown to the player as level 2.
    void Offer() {
        Lobby(1);
        popup = manager->GetScreen<PopupRevive>();
        ASSERT_NE(popup, nullptr);
        runtime->CurrentLevel = 1;
        manager->ShowPopup<PopupRevive>([this](bool revived) { answers.push_back(revived); });
        Step();
    }
    float DeclineAlpha() const { return popup->decline->targetGraphic()->color().a; }

    PopupRevive* popup = nullptr;
    std::vector<bool> answers;
};

TEST_F(PopupReviveTest, TheTimerShowsFiveOnlyAtTheStartCountsDownToZeroAndRunsOutOnceAsFalse) {
    Offer();
    EXPECT_EQ(popup->titleLabel->text(), "Level 2\nfailed");
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0.001f) << "the game crawls";
    // The offer runs once the popup is in.
    ASSERT_TRUE(StepUntil([this] { return popup->Shown(); }, 60));
    std::vector<std::string> labels;
    // Starts above a full bar's 1, so the first comparison passes and later ones only allow the
    // fill to shrink.
    float lastFill = 2;
    const double start = engine::Time::unscaledTime();
    // The 8 s limit ends the loop even if the popup never answers.
    while (answers.empty() && engine::Time::unscaledTime() - start < 8) {
        const std::string label = popup->timerLabel->text();
        // Keeps a label only when it differs from the previous one, so many frames of "4" leave
        // one entry, while a label that came back would show up again.
        if (labels.empty() || labels.back() != label) labels.push_back(label);
        EXPECT_LE(popup->timerFill->fillAmount(), lastFill);
        lastFill = popup->timerFill->fillAmount();
        Step();
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_NEAR(engine::Time::unscaledTime() - start, 5.0, 0.1) << "on real time";
    StepSeconds(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "it hides itself";
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
}

TEST_F(PopupReviveTest, DeclineCannotBePressedDuringTheFirstSecondThenFadesInAndAnswersFalse) {
    Offer();
    EXPECT_FLOAT_EQ(DeclineAlpha(), 0);
    StepSeconds(0.9);
    popup->decline->Press();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(popup->decline->interactable());
    // Now 1.05 s after the opening, just past the locked second; the next 0.2 s see the fade
    // through.
    StepSeconds(0.15);
    EXPECT_TRUE(popup->decline->interactable()) << "usable as its fade begins";
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(DeclineAlpha(), 1);
    popup->decline->Press();
    // The second press must not add another answer.
    popup->decline->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(PopupReviveTest, ReviveStopsTheTimerAndEachVideoOutcomeAnswersOnce) {
    // Each pass loads a new lobby and offer, so the answers are cleared and the outcome is set
    // before Offer().
    for (const auto outcome : {ShowOutcome::Watched, ShowOutcome::Skipped, ShowOutcome::ShowFailed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        answers.clear();
        Ads().showOutcome = outcome;
        Offer();
        StepSeconds(0.3);
        // Limits the log search to this pass; a FadeAll left by an earlier outcome would otherwise
        // count.
        const int from = static_cast<int>(engine::Log::Lines().size());
        popup->revive->Press();
        EXPECT_NE(LineOf("FadeAll", from), -1);
        for (const auto& text : popup->texts) EXPECT_FALSE(text->enabled()) << "content off for the video";
        // Well past the 5 s countdown, so a timer still running would add a second answer.
        StepSeconds(8);
        const bool granted = outcome == ShowOutcome::Watched;
        EXPECT_EQ(answers, std::vector<bool>{granted}) << "a long video does not run the offer out";
        if (!granted) {
            for (const auto& image : popup->images) EXPECT_TRUE(image->enabled()) << "content back";
        }
        EXPECT_FLOAT_EQ(popup->revive->transform()->localScale().x, 0) << "the buttons went";
        // The death sequence closes it; here the test does.
        manager->HidePopupInstant(ScreenType::POPUP_REVIVE);
    }
}

}  // namespace
}  // namespace ui_test
