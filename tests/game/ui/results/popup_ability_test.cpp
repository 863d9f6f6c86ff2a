/*
 * Plays the ability machine's popup, in which three slots hand out a list of rewards: the first
 * pick is free and the others cost a video. The fixture loads the game scene and waits for the
 * lobby; Open() then fills in the rewards, attaches listeners that write each event down as text
 * and switches composition. The cases tap slots and compare those texts with the save, the log and
 * the popup's state. Which reward comes depends on how many picks were made, not on the slot
 * tapped.
 */
#include "game/ui/results/popup_ability.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/scene_manager.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "platform/ads/ad_sdk.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::Ads::AdScreen;
using Orvik::Ads::AdsManager;
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Data::AbilityData;
using Orvik::UI::PopupAbility;
using Orvik::UI::SecretItem;
using Reward = Orvik::Data::ContainerAbility::Reward;
using RewardType = Orvik::Data::ContainerAbility::RewardType;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// The machine's popup in the game scene, opened as the ability level's end opens it; every
// event it raises is written down.
class PopupAbilityTest : public UIFixture {
protected:
    PopupAbilityTest() {
        AnalyticsAggregator::Instance();
        // The settings should be ready before the scene loads; the wait gives up after 20.
        StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 20);
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
        Save().SetCompletion(6, 0, 0);
        // Level six is where the lobby offers no ads once; taken as already offered.
        Save().OfferNoAds.SetValue(true);
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        if (!runtime || !manager) throw std::runtime_error("the game scene did not load");
        popup = manager->GetScreen<PopupAbility>();
        if (!popup) throw std::runtime_error("the game scene has no ability popup");
        // Opening the popup from a half-open lobby would mix two transitions, so the fixture waits
        // for input and the main composition, and reports both if they do not come.
        if (!StepUntil(
                [this] {
                    return manager->inputAllowed && manager->CurrentComposition() == Composition::META_MAIN;
                },
                600))
            ADD_FAILURE() << "the lobby did not open: " << engine::EnumToString(manager->CurrentComposition())
                          << (manager->inputAllowed ? ", input allowed" : ", input closed");
        runtime->CurrentLevel = 6;
        // Videos succeed unless a case says otherwise. The setting sits in a shared SDK instance,
        // so it is set for every case.
        platform::AdSdk::Instance().settings.showOutcome = ShowOutcome::Watched;
    }

    // Rewards and listeners are in place before the composition change that shows the popup.
    // Listeners are added on each call, so a case should open once; a second call would write
    // events twice.
    void Open(AbilityData::ItemID best, int tokens, std::vector<Reward> rewards) {
        popup->RewardAbility = best;
        popup->RewardTokens = tokens;
        popup->OrderedRewards = std::move(rewards);
        popup->OnOpenMoney.AddListener(
            [this](int money) { events.push_back("money " + std::to_string(money)); });
        popup->OnOpenTokens.AddListener([this](SecretItem*, int n, bool ad) {
            events.push_back("tokens " + std::to_string(n) + (ad ? " ad" : ""));
        });
        popup->OnOpenAbility.AddListener([this](const AbilityData& data, bool ad) {
            events.push_back("ability " + engine::EnumToString(data.itemId) + (ad ? " ad" : ""));
        });
        popup->OnTapToContinue.AddListener([this] { events.push_back("continue"); });
        // From here on, Count() sees only what this opening logs.
        engine::Log::Clear();
        // The lobby left input allowed, so without this the wait below would end at its first
        // check, before the slots are ready.
        manager->inputAllowed = false;
        manager->GoToComposition(Composition::GAME_CHOOSE_ABILITIES);
        ASSERT_TRUE(StepUntil([this] { return manager->inputAllowed; }, 300)) << "the slots never took input";
    }
    SecretItem* Slot(int i) { return popup->_abilityItems.at(i).get(); }
    void Tap(int i) {
        Slot(i)->button->Press();
        Step(2);  // a watched video rewards a frame after it closes
    }
    // Until the other slots' ad buttons have scaled in.
    void WaitForAdButtons() { StepSeconds(0.6); }

    static Inventory& Save() { return *Inventory::Instance(); }

    Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    PopupAbility* popup = nullptr;
    std::vector<std::string> events;
};

TEST_F(PopupAbilityTest, PicksRevealOrdersInTurnWhicheverSlotAndTheFirstBooksTheLevel) {
    // The location data is read-only to the game, hence the cast. It must change before Open(), as
    // the popup works out its third reward from it: the larger coin amount, 40, times 1.5 gives
    // 60.
    const_cast<Orvik::Data::LocationData*>(runtime->locationData)->thirdArcadeMultiplier = 1.5f;
    Open(AbilityData::ItemID::NONE, 0,
         {{RewardType::Money, 40, AbilityData::ItemID::NONE, 1, false},
          {RewardType::Ability, 0, AbilityData::ItemID::NONE, 2, false},
          {RewardType::Money, 25, AbilityData::ItemID::NONE, 3, false}});
    EXPECT_EQ(popup->thirdReward, 60);
    EXPECT_EQ(Count("Third reward - 60"), 1);
    // With no ability and no tokens to promise, the card for the best reward falls to the coins.
    EXPECT_TRUE(popup->bestRewardMoneyRoot->activeSelf());
    EXPECT_EQ(popup->bestRewardMoneyText->text(), "60");
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAmp Ability_machine_screen_appear"), 1);
    EXPECT_GE(Count("Count:"), 1);
    ASSERT_EQ(popup->_abilityItems.size(), 3u);

    Tap(2);  // the third slot first: the reward of order 1
    EXPECT_EQ(events, (std::vector<std::string>{"money 40"}));
    EXPECT_EQ(Slot(2)->_moneyLabel->text(), "+40");
    // The save started at level 6.
    EXPECT_EQ(Save().completion.Value().level, 7) << "the free pick books the level";

    WaitForAdButtons();
    Tap(0);
    EXPECT_EQ(AdsManager::Instance()->currentScreenName,
              AdsManager::Instance()->GetScreenName(AdScreen::ABILITY_SLOT_1));
    // An ability slot with nothing to give and no tokens pays the coin stand-in.
    EXPECT_EQ(events.back(), "money 60");
    Tap(1);
    EXPECT_EQ(AdsManager::Instance()->currentScreenName,
              AdsManager::Instance()->GetScreenName(AdScreen::ABILITY_SLOT_2));
    EXPECT_EQ(events.back(), "money 25");
    EXPECT_EQ(popup->selectedCount, 3);

    // The third pick continues by itself a second later.
    StepSeconds(0.5);
    // Half a second is too early; the next step reaches 1.2 s, past the delay.
    EXPECT_NE(events.back(), "continue");
    StepSeconds(0.7);
    EXPECT_EQ(events.back(), "continue");
    // Two more picks and the continue have passed since, and none of them moved the level on
    // again.
    EXPECT_EQ(Save().completion.Value().level, 7) << "booked once";
}

TEST_F(PopupAbilityTest, BestRewardAndTokensCardsAndAMissingOrderFallsBackToTheLargestCoins) {
    // Empties the owned abilities, so VAMPIRE is still to be won when the popup opens.
    Save().abilities.SetValue({});
    // The fourth value is the order. This list has 1, 3 and 3, which leaves the second pick
    // without a match.
    Open(AbilityData::ItemID::VAMPIRE, 0,
         {{RewardType::Ability, 0, AbilityData::ItemID::VAMPIRE, 1, false},
          {RewardType::Money, 30, AbilityData::ItemID::NONE, 3, false},
          {RewardType::Money, 45, AbilityData::ItemID::NONE, 3, false}});
    EXPECT_TRUE(popup->bestRewardAbilityRoot->activeSelf());
    Tap(1);
    EXPECT_EQ(events, (std::vector<std::string>{"ability VAMPIRE"}));
    WaitForAdButtons();
    Tap(0);  // no order 2 in this list
    // The larger of 30 and 45, paid as listed.
    EXPECT_EQ(events.back(), "money 45");
    EXPECT_EQ(Count("PopupAbility: level 6 has no reward of order 2"), 1);

    // Closed without the ability taken: reported as ignored.
    popup->RewardAbility = AbilityData::ItemID::FORCE_WAVE;
    // VAMPIRE was taken above, so the promised ability is swapped for one that no pick gave.
    // Clearing the log leaves only what closing the popup reports.
    engine::Log::Clear();
    manager->GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    StepSeconds(0.5);
    EXPECT_GE(Count("Reward:Content:Ability:FORCE_WAVE:Ignored"), 1);
}

using SecretItemTest = PopupAbilityTest;

TEST_F(SecretItemTest, TapsBeforeInputOpenSlotsAndFailedVideosLeaveTheSlotClosed) {
    // The panel promises 9 tokens while the row marked true, the tokens row, holds 12; the two
    // differ so that the case can tell which one is paid.
    Open(AbilityData::ItemID::NONE, 9,
         {{RewardType::Ability, 12, AbilityData::ItemID::NONE, 1, true},
          {RewardType::Money, 30, AbilityData::ItemID::NONE, 2, false},
          {RewardType::Money, 45, AbilityData::ItemID::NONE, 3, false}});
    EXPECT_TRUE(popup->bestRewardTokenRoot->activeSelf());
    EXPECT_EQ(popup->bestRewardTokenText->text(), "9");

    manager->inputAllowed = false;
    Tap(0);
    EXPECT_TRUE(events.empty()) << "input is not allowed";
    manager->inputAllowed = true;
    // The ignored tap left no trace on the slot, so the same slot opens now.
    Tap(0);
    // The tokens card pays its own amount, whatever the panel says.
    EXPECT_EQ(events, (std::vector<std::string>{"tokens 12"}));
    Tap(0);
    EXPECT_EQ(events.size(), 1u) << "an open slot takes no tap";

    WaitForAdButtons();
    // Affects the next video only; the free pick above needed none.
    platform::AdSdk::Instance().settings.showOutcome = ShowOutcome::Skipped;
    Tap(2);
    StepSeconds(0.2);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(Slot(2)->IsOpen());
    EXPECT_FALSE(Slot(2)->adsBtnClicked) << "re-armed";
    platform::AdSdk::Instance().settings.showOutcome = ShowOutcome::Watched;
    // The skipped video did not use up a pick: this tap still gets the reward of order 2, 30, and
    // not the 45 of order 3.
    Tap(2);
    StepSeconds(0.2);
    EXPECT_EQ(events.back(), "money 30");
    EXPECT_TRUE(Slot(2)->IsOpen());
}

}  // namespace
}  // namespace ui_test
