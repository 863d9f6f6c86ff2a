/*
 * Checks the coin, token and key counters of the UI against the saved inventory. Setting a saved
 * amount drives a counter at once: its text counts to the new amount by tween while steps run, and
 * the add_money sound plays in the same call. Frames have to be stepped before a new amount shows
 * in the text, while sounds and stacked positions can be read straight after the call. The last
 * test puts the UI manager over three counters and checks where it places the shown ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/save/inventory.h"
#include "game/ui/coins_counter.h"
#include "game/ui/keys_counter.h"
#include "game/ui/tokens_counter.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::CoinsCounter;
using Orvik::UI::KeysCounter;
using Orvik::UI::TokensCounter;

class CounterTest : public UIFixture {
protected:
    CounterTest() {
        engine::AudioManager::AddSoundGroup({"add_money", "", 0.4f});
        engine::AudioManager::SetRecording(true);
    }

    static Inventory& Save() { return *Inventory::Instance(); }
    // Counts the plays since the last ClearRecords, so a test compares against a running total.
    static int Sounds() {
        int n = 0;
        for (const auto& name : engine::AudioManager::PlayedSounds()) n += name == "add_money";
        return n;
    }
    static engine::Vector2 At(Orvik::UI::Counter* counter) { return counter->counterT->anchoredPosition(); }
};

TEST_F(CounterTest, ACountRisesToTheNewAmountAndASecondChangeCountsOnFromTheFirstTarget) {
    Save().Coins.SetValue(100);
    auto* coins = AddTemplate<CoinsCounter>("templates/ui/coins_counter");
    Step();
    ASSERT_EQ(coins->text->text(), "100");

    Save().Coins.SetValue(130);
    EXPECT_EQ(coins->text->text(), "100") << "the count starts with the next tween step";
    StepSeconds(0.2);
    const int midway = coins->Value();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 130);
    StepSeconds(0.4);
    EXPECT_EQ(coins->text->text(), "130");

    // A change during a count starts from that count's target, not from what is shown.
    Save().Coins.SetValue(100);
    StepSeconds(0.6);
    Save().Coins.SetValue(130);
    StepSeconds(0.2);
    Save().Coins.SetValue(140);
    // The target moved to 140 only 0.2 s into the count from 100 to 130. A count that went on from
    // the shown number could still be below 130 here.
    StepSeconds(0.1);
    EXPECT_GE(coins->Value(), 130);
    EXPECT_LE(coins->Value(), 140);
    StepSeconds(0.6);
    EXPECT_EQ(coins->text->text(), "140");
    EXPECT_EQ(coins->prevValue, 140);
}

TEST_F(CounterTest, AddMoneyIsThrottledByGameTimeAndTokensSoundOnlyWhenTheyGrow) {
    Save().Coins.SetValue(0);
    Save().Tokens.SetValue(10);
    auto* coins = AddTemplate<CoinsCounter>("templates/ui/coins_counter");
    auto* tokens = AddTemplate<TokensCounter>("templates/ui/tokens_counter");
    Step();
    StepSeconds(3);  // past the first throttle window, which starts at game time 0
    // Drops whatever the set-up changes played, so the totals below start from zero.
    engine::AudioManager::ClearRecords();

    Save().Coins.SetValue(5);
    StepSeconds(1);
    Save().Coins.SetValue(9);
    EXPECT_EQ(Sounds(), 1) << "two changes 1 s apart sound once";
    // This makes 3 s since the sound at 5 coins. The silent change at 9 must not restart the
    // window, or only 2 s would have passed.
    StepSeconds(2);
    Save().Coins.SetValue(12);
    EXPECT_EQ(Sounds(), 2) << "more than 2.5 s after the first";

    // Puts the throttle out of the way, so the silence below comes from the falling amount.
    StepSeconds(3);
    Save().Tokens.SetValue(4);
    EXPECT_EQ(Sounds(), 2) << "fewer tokens punch and count in silence";
    EXPECT_EQ(tokens->prevValue2, 4);
    Save().Tokens.SetValue(6);
    EXPECT_EQ(Sounds(), 3);
    StepSeconds(1);
    EXPECT_EQ(tokens->text->text(), "6");
    EXPECT_EQ(coins->text->text(), "12");
}

TEST_F(CounterTest, ShownCountersStackByOrderFromTheCoinsCounterAndHidesRemoveOneEntry) {
    auto* coins = AddTemplate<CoinsCounter>("templates/ui/coins_counter");
    auto* tokens = AddTemplate<TokensCounter>("templates/ui/tokens_counter");
    auto* keys = AddTemplate<KeysCounter>("templates/ui/keys_counter");
    UIManager* manager = MakeManager();
    manager->counterOffset = {0, -90, 0};
    const engine::Vector2 first = coins->counterT->anchoredPosition();
    EXPECT_EQ(manager->firstCounterPos.x, first.x);
    EXPECT_EQ(manager->firstCounterPos.y, first.y);
    ASSERT_TRUE(manager->shownCounters.empty()) << "set-up hides every counter";

    // Shown out of order, so the places can be seen to follow each counter's order number and not
    // the calls.
    keys->ShowInstant();    // order 2
    coins->ShowInstant();   // order 0
    tokens->ShowInstant();  // order 1
    EXPECT_EQ(At(coins), first);
    EXPECT_EQ(At(tokens), (first + engine::Vector2{0, -90}));
    EXPECT_EQ(At(keys), (first + engine::Vector2{0, -180}));

    // Shown twice, the tokens take two places: the keys stand one further down.
    tokens->ShowInstant();
    EXPECT_EQ(At(keys), (first + engine::Vector2{0, -270}));
    // Takes away one of the two entries, so the tokens keep their place and the keys move up by
    // one.
    tokens->HideInstant();
    EXPECT_EQ(At(keys), (first + engine::Vector2{0, -180}));
    coins->HideInstant();
    EXPECT_EQ(At(tokens), first);
    EXPECT_EQ(At(keys), (first + engine::Vector2{0, -90}));
}

}  // namespace
}  // namespace ui_test
