/*
 * Exercises the three-tab strip together with the UI manager: a tab switches the composition, and
 * the strip then resizes and moves its tabs. The same switch plays the click and, on arriving at
 * the missions tab, may ask for a store review. A badge is worked out separately from the coins,
 * the next talent price and the selected tab. Each test starts at the missions tab, index 1, which
 * the fixture has already entered.
 */
#include "game/meta/screen_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/prefs/prefs.h"
#include "game/data/db.h"
#include "game/data/table_talents.h"
#include "game/save/inventory.h"
#include "platform/store_review/store_review.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::ScreenNavigation;

// The shipped strip under a manager whose three tab compositions hold it, at the missions tab.
class ScreenNavigationTest : public UIFixture {
protected:
    ScreenNavigationTest() {
        // The group has to exist for the "click" sound that the tests play and wait on.
        engine::AudioManager::AddSoundGroup({"click", "", 0.2f, 1, 1.0f});
        strip = AddTemplate<ScreenNavigation>("templates/ui/screen_navigation");
        manager = MakeManager({{Composition::META_UPGRADES, {ScreenType::META_NAVIGATION}},
                               {Composition::META_MISSIONS, {ScreenType::META_NAVIGATION}},
                               {Composition::META_INVENTORY, {ScreenType::META_NAVIGATION}},
                               {Composition::META_MAIN, {}}});
        manager->GoToComposition(Composition::META_MISSIONS);
        Step();
    }
    engine::RectTransform& Tab(size_t k) const {
        return *strip->navigation[k]->GetComponent<engine::RectTransform>();
    }
    bool Badge() const { return strip->notifications->gameObject()->activeSelf(); }
    // Reads the cost table with no bounds check, so the index must lie inside it.
    static int Price(int sum) {
        return Orvik::Data::DB::Instance()->talents()->cost[static_cast<size_t>(sum)];
    }

    ScreenNavigation* strip = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(ScreenNavigationTest, TheStripStartsWithTheMissionsTabWideInTheMiddle) {
    // The selected tab is 400 wide and the others 300, and each x is the sum of the widths before
    // it: 0, 300, 300 + 400 = 700.
    const float widths[] = {300, 400, 300}, xs[] = {0, 300, 700};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(Tab(k).sizeDelta().x, widths[k]);
        EXPECT_FLOAT_EQ(Tab(k).anchoredPosition().x, xs[k]);
        EXPECT_FLOAT_EQ(strip->texts[k]->color().a, k == 1 ? 1.0f : 0.0f);
        // Only the selected tab's icon has its full size; the others are scaled to 0.7.
        EXPECT_EQ(strip->icons[k]->sizeDelta(), k == 1 ? strip->original[k] : strip->downscaled[k]);
    }
    EXPECT_FLOAT_EQ(strip->downscaled[0].x, strip->original[0].x * 0.7f);
    EXPECT_EQ(strip->lastIdx, 1);
}

TEST_F(ScreenNavigationTest, ATabSwitchesItsCompositionAndAnimatesTheStrip) {
    strip->navigation[0]->SetIsOn(true);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_UPGRADES);
    // The tab just chosen cannot be pressed again, while the one left behind can.
    EXPECT_FALSE(strip->navigation[0]->interactable());
    EXPECT_TRUE(strip->navigation[1]->interactable());
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Tab(0).sizeDelta().x, 400);
    // With the first tab wide the second starts at 400 and the third at 400 + 300 = 700.
    EXPECT_FLOAT_EQ(Tab(1).anchoredPosition().x, 400);
    EXPECT_FLOAT_EQ(Tab(2).anchoredPosition().x, 700);
    EXPECT_FLOAT_EQ(strip->texts[0]->color().a, 1);
    EXPECT_FLOAT_EQ(strip->texts[1]->color().a, 0);

    // While the click still plays, the next switch goes through without moving the tabs.
    StepSeconds(0.1);
    engine::AudioManager::PlaySound("click");
    strip->navigation[2]->SetIsOn(true);
    StepSeconds(0.4);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_INVENTORY);
    EXPECT_FLOAT_EQ(Tab(0).sizeDelta().x, 400);
    // lastIdx follows the layout and not the composition, so it still names the first tab.
    EXPECT_EQ(strip->lastIdx, 0);
}

TEST_F(ScreenNavigationTest, TheTabOfTheShownCompositionChangesOnlyItsOwnState) {
    const int before = static_cast<int>(engine::AudioManager::PlayedSounds().size());
    // The composition is already shown, so there is no click sound and no review request.
    strip->GoToComposition(1, Composition::META_MISSIONS);
    EXPECT_EQ(static_cast<int>(engine::AudioManager::PlayedSounds().size()), before);
    EXPECT_EQ(strip->lastIdx, 1);
    EXPECT_EQ(Count("showing rate us"), 0);
}

TEST_F(ScreenNavigationTest, TheReviewIsAskedOnceOnlineAndNeverOffline) {
    // The request count is a running total, so the checks compare against its value at the start.
    const int before = platform::StoreReview::requests();
    // Leaves the missions tab first, since going to a composition already shown asks for nothing.
    // The waits let each switch finish before the next.
    const auto toMissions = [&] {
        strip->GoToComposition(0, Composition::META_UPGRADES);
        StepSeconds(0.4);
        strip->GoToComposition(1, Composition::META_MISSIONS);
        StepSeconds(0.4);
    };
    strip->EnableWorldFxFTUE();
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    toMissions();
    EXPECT_FALSE(strip->worldFX->isPlaying());
    EXPECT_EQ(platform::StoreReview::requests(), before);
    // Offline the key is not written, so the question is still open once the network is back.
    EXPECT_FALSE(engine::Prefs::HasKey("rate_us_showed"));

    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // Two round trips online give one request; the stored key holds back the second.
    toMissions();
    toMissions();
    EXPECT_EQ(platform::StoreReview::requests(), before + 1);
    EXPECT_EQ(Count("showing rate us"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("rate_us_showed"), 1);
}

TEST_F(ScreenNavigationTest, TheBadgeShowsWhenTheNextPriceIsAffordableAwayFromTheTalentsTab) {
    Inventory& save = *Inventory::Instance();
    // Having exactly the price is enough, and one coin less is not.
    save.Coins.SetValue(Price(0));
    EXPECT_TRUE(Badge()) << "the coins' change re-checks it";
    EXPECT_TRUE(engine::Log::Contains("Notification activated - True"));
    save.Coins.SetValue(Price(0) - 1);
    EXPECT_FALSE(Badge());

    // Affordable again, so the selected tab alone can be what hides the badge next.
    save.Coins.SetValue(Price(0) + 5);
    strip->Layout(0, true);
    EXPECT_FALSE(Badge()) << "hidden with the talents tab selected, whatever the coins";

    strip->Layout(1, true);
    EXPECT_TRUE(Badge());
    // Every level bought: no price, no badge.
    save.talents.Value().assign(1, {Orvik::Data::TalentData::ItemID::HEALTH, 60});
    // The talents were replaced in place through Value(), so the check is called directly here.
    strip->CheckNotification();
    EXPECT_FALSE(Badge());
}

}  // namespace
}  // namespace ui_test
