/*
 * Plays the no-ads offer through its real layouts: the menu button opens the popup, the popup's
 * buy button goes through the shop, and the result closes the offer or leaves it open. Each test
 * calls Make() first, since the button and popup pointers are null until then. Presses and
 * composition changes take effect over frames, so the tests step about a second before looking at
 * the screens. The store's settings choose the outcome of the next purchase, and the log is
 * counted to see how often the shop was asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/purchasing/no_ads_button.h"
#include "game/services/purchasing/no_ads_buy_button.h"
#include "game/services/purchasing/popup_no_ads.h"
#include "tests/game/services/purchasing/store_fixture.h"

namespace store_test {
namespace {

using Orvik::Purchasing::NoAdsBuyButton;
using Orvik::UI::NoAdsButton;
using Orvik::UI::PopupNoAds;

// The menu's no-ads button and the offer popup from their shipped layouts, over a started store.
class NoAdsOfferTest : public StoreFixture {
protected:
    void Make() {
        button = AddTemplate<NoAdsButton>("templates/ui/no_ads_button");
        popup = AddTemplate<PopupNoAds>("templates/ui/popup_no_ads");
        MakeUI();
        StartStore();
    }
    // Converts seconds to frames at 60 a second, rounded up, plus one so that the moment itself
    // has passed: 1 second is 61 frames, 0.5 is 31.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }
    // The path starts at the screen's own transform and must exist in the layout, because the
    // result of Find is used unchecked.
    engine::Button* Control(Orvik::UI::Screen* screen, const std::string& path) {
        return screen->transform()->Find(path)->gameObject()->GetComponent<engine::Button>();
    }
    NoAdsBuyButton* Buy() {
        return popup->transform()->Find("Panel/Buy")->gameObject()->GetComponent<NoAdsBuyButton>();
    }

    NoAdsButton* button = nullptr;
    PopupNoAds* popup = nullptr;
};

// The offer's own gate, level six and once, is the composition node's (its tests hold it).
TEST_F(NoAdsOfferTest, TheButtonShowsFromLevelTwo) {
    Make();
    struct Case {
        int level;
        bool button;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{6, true}}) {
        Save().completion.Value().level = c.level;
        // Hiding first makes each case decide afresh; otherwise a button shown at level 2 could
        // still be up at level 6 without ShowInstant having done anything.
        button->HideInstant();
        button->ShowInstant();
        EXPECT_EQ(button->Shown(), c.button) << "level " << c.level;
        EXPECT_EQ(button->root->activeSelf(), c.button) << "level " << c.level;
    }
}

TEST_F(NoAdsOfferTest, BuyingNoAdsClosesTheOfferAndRetiresTheButtonWhileOtherPurchasesLeaveBoth) {
    Make();
    // Level 2 is the lowest at which the menu button shows, and it must be set before the menu
    // opens.
    Save().completion.Value().level = 2;
    // A returning player's group: without one, the analytics' start wipes a level-2 save.
    Save().ABGroupSprint20.SetValue(1);
    ui->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    ASSERT_TRUE(button->Shown());
    Control(button, "NoAds")->Press();
    StepSeconds(1);
    ASSERT_TRUE(popup->Shown());
    EXPECT_EQ(ui->CurrentComposition(), Composition::OFFER_NO_ADS);
    EXPECT_TRUE(engine::Log::Contains("AnalyticsAggregator: LogToAmp Store_open"));
    EXPECT_EQ(Buy()->priceLabel->text(), "$2.99");

    // A bundle bought meanwhile (another screen's card) is not this offer's.
    ASSERT_TRUE(shop->PurchaseProductWithID(kHero1));
    StepSeconds(1);
    EXPECT_TRUE(popup->Shown());
    // Set before the press, as it decides how that purchase ends. After a cancel the offer stays
    // and its close button must accept taps again, or the player would be stuck in the popup.
    Store().settings.purchase = platform::StoreSettings::PurchaseOutcome::Cancelled;
    Control(popup, "Panel/Buy")->Press();
    StepSeconds(1);
    EXPECT_TRUE(popup->Shown());
    EXPECT_TRUE(Control(popup, "Panel/Close")->interactable());

    Store().settings.purchase = platform::StoreSettings::PurchaseOutcome::Paid;
    Control(popup, "Panel/Buy")->Press();
    StepSeconds(1);
    EXPECT_TRUE(Save().NoAds.Value());
    EXPECT_FALSE(popup->Shown());
    EXPECT_EQ(ui->CurrentComposition(), Composition::META_MAIN);
    EXPECT_TRUE(engine::Log::Contains("AnalyticsAggregator: LogToAmp Store_buyed"));
    EXPECT_FALSE(button->Shown());
    // Owned: the buy button ignores taps, the menu button stays down.
    Buy()->Purchase();
    button->ShowInstant();
    Step(2);
    // Three requests in all: the bundle, the cancelled attempt and the paid one. A fourth would
    // mean the tap on the owned offer had reached the shop.
    EXPECT_EQ(Count("ShopManager: PurchaseProductWithID called"), 3);
    EXPECT_FALSE(button->Shown());
}

TEST_F(NoAdsOfferTest, TheBackButtonClosesTheOfferWithoutBuying) {
    Make();
    // Opens the offer directly, without going through the menu, yet closing it still has to lead
    // to META_MAIN.
    ui->GoToComposition(Composition::OFFER_NO_ADS);
    StepSeconds(1);
    Control(popup, "Panel/Close")->Press();
    StepSeconds(1);
    EXPECT_FALSE(popup->Shown());
    EXPECT_EQ(ui->CurrentComposition(), Composition::META_MAIN);
    EXPECT_FALSE(Save().NoAds.Value());
    // No request at all, so closing is told apart from a purchase that was started and then
    // cancelled.
    EXPECT_EQ(Count("ShopManager: PurchaseProductWithID called"), 0);
}

}  // namespace
}  // namespace store_test
