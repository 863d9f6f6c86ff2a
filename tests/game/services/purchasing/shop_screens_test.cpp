/*
 * Checks the shop's cards, the starter-pack offer and the two menu buttons that lead to the shop.
 * A test adds layouts and compositions, builds the UI and shows a screen; then it presses a card's
 * button and follows the answer from the shop manager back to the card's state, its event and the
 * analytics log. Cards take their content from the shared purchase table and their owned look from
 * the save. The save is therefore changed before a show, and a change to the table has to be put
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/manual_clock.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/main_nav_bar.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/services/purchasing/bundle_screen.h"
#include "game/services/purchasing/main_nav_bar_btn_shop.h"
#include "game/services/purchasing/shop_screen.h"
#include "game/services/purchasing/widget_shop_btn.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "platform/analytics/analytics_record.h"
#include "tests/game/services/purchasing/store_fixture.h"

namespace store_test {
namespace {

using Orvik::UI::BundleCard;
using Orvik::UI::BundleScreen;
using Orvik::UI::ShopScreen;
using State = BundleCard::State;

// The shop and the starter-pack offer from their shipped layouts, over the store stand-in.
class ShopScreensTest : public StoreFixture {
protected:
    // With start false the store stays down, which suits tests of looks alone and of a refused
    // purchase. The composition is entered before MakeUI runs.
    void MakeShop(bool start = true) {
        shopScreen = AddTemplate<ShopScreen>("templates/ui/screen_shop");
        moreCompositions[Composition::SHOP] = {ScreenType::SCREEN_SHOP};
        MakeUI();
        if (start) StartStore();
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }
    // Offers() makes the cards if there are none yet, so this works without showing the shop
    // first. A test of when they are made has to read _offers instead.
    std::vector<BundleCard*> Cards() const { return shopScreen->Offers(); }
    // Hands out the table's own entry, not a copy: a change outlives the test and reaches later
    // ones unless it is undone.
    static Orvik::Purchasing::PurchaseObject& Product(PurchaseKey key) {
        return *Orvik::Data::DB::Instance()->purchases()->GetPurchaseObject(key);
    }
    bool Owns(PurchaseKey key) const {
        const auto& keys = Save().purchaseKeys.Value();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    ShopScreen* shopScreen = nullptr;
};

TEST_F(ShopScreensTest, TheShopShowsOneCardPerActiveBundleInOrderWithOwnedAndNoAdsLooks) {
    Save().purchaseKeys.SetValue({PurchaseKey::HERO2_BUNDLE});
    MakeShop();
    ui->GoToComposition(Composition::SHOP);
    StepSeconds(1);
    const std::vector<BundleCard*> cards = Cards();
    const auto& bundles = Orvik::Data::DB::Instance()->purchases()->ActiveBundles;
    // Stops here on a mismatch, as the loop and the fixed indexes below could read past the end.
    ASSERT_EQ(cards.size(), bundles.size());
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->offer()->key, bundles[i]) << i;
    EXPECT_EQ(cards[0]->price->text(), "$4.99");
    EXPECT_EQ(cards[0]->coins->text(), "10K");
    EXPECT_EQ(cards[0]->tokens->text(), "30");
    EXPECT_EQ(cards[0]->state(), State::Enabled);
    EXPECT_EQ(cards[1]->state(), State::Purchased);
    EXPECT_FALSE(cards[1]->buyBtn->interactable());
    // Hero 6 holds two abilities: two icons, the third slot off.
    const engine::Transform* slots = cards[5]->abilityPackCard->abilityPackRoot->transform();
    // Slots count from 0, so with two abilities slot 1 is the last one on.
    EXPECT_TRUE(slots->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(slots->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(cards[2]->superpowerCard->superpowerName->text().empty());
    for (BundleCard* card : cards) EXPECT_TRUE(card->noAds->activeSelf());
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_appear"), 1);

    Save().purchaseKeys.Value().push_back(PurchaseKey::NO_ADS);
    shopScreen->HideInstant();
    shopScreen->ShowInstant();
    for (BundleCard* card : cards) EXPECT_FALSE(card->noAds->activeSelf());
}

TEST_F(ShopScreensTest, TheCardsAreMadeOnceAtTheFirstShowNotAtTheSetUp) {
    MakeShop();
    EXPECT_TRUE(shopScreen->_offers.empty());
    const size_t bundles = Orvik::Data::DB::Instance()->purchases()->ActiveBundles.size();
    // The second visit would double the cards if a show made them anew. The root's child count is
    // checked too, which also catches a leftover child beside the cards.
    for (int visit = 0; visit < 2; ++visit) {
        ui->GoToComposition(Composition::SHOP);
        StepSeconds(1);
        EXPECT_EQ(shopScreen->_offers.size(), bundles) << visit;
        EXPECT_EQ(shopScreen->_contentRoot->childCount(), bundles) << visit;
        ui->GoToComposition(Composition::META_MAIN);
        StepSeconds(1);
    }
}

TEST_F(ShopScreensTest, CardStatesSetTheLooksAndTheBuyButton) {
    MakeShop(false);
    BundleCard& card = *Cards()[0];
    struct Case {
        State state;
        bool enabled, disabled, purchased, interactable;
    };
    // The order matters: None keeps the looks of the row before it, here Disabled, although
    // state() reports None. After Enabled, its row would have to read true, false, false, true.
    // Disabled lays its look over the enabled one, which stays on.
    const Case cases[] = {{State::Purchased, false, false, true, false},
                          {State::Enabled, true, false, false, true},
                          {State::Disabled, true, true, false, false},
                          {State::None, true, true, false, false}};  // None changes nothing
    for (const Case& c : cases) {
        card.SetState(c.state);
        EXPECT_EQ(card.state(), c.state);
        EXPECT_EQ(card.enabledState->activeSelf(), c.enabled) << static_cast<int>(c.state);
        EXPECT_EQ(card.disabledState->activeSelf(), c.disabled) << static_cast<int>(c.state);
        EXPECT_EQ(card.purchasedState->activeSelf(), c.purchased) << static_cast<int>(c.state);
        EXPECT_EQ(card.buyBtn->interactable(), c.interactable) << static_cast<int>(c.state);
        EXPECT_EQ(card.buyBtn->gameObject()->GetComponent<ButtonScaleBehaviour>()->allow, c.interactable);
    }
}

TEST_F(ShopScreensTest, ATappedCardIsReportedOnceAndTurnsPurchasedWhileTheOthersStay) {
    MakeShop();
    ui->GoToComposition(Composition::SHOP);
    StepSeconds(1);
    BundleCard& first = *Cards()[0];
    std::vector<bool> outcomes;
    // Declared after outcomes, so at the end of the test it is destroyed before the vector its
    // lambda writes to.
    auto done = first.onPurchaseComplete.Subscribe([&](BundleCard*, bool ok) { outcomes.push_back(ok); });
    first.buyBtn->Press();
    EXPECT_TRUE(first.clickedManually);
    // An answer for another product is not this card's.
    first.PurchaseComplete(true, "com.sidestrike.hero3");
    EXPECT_TRUE(outcomes.empty());
    Step(3);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(first.clickedManually);
    EXPECT_TRUE(Owns(PurchaseKey::HERO1_BUNDLE));
    EXPECT_EQ(first.state(), State::Purchased);
    EXPECT_FALSE(first.buyBtn->interactable());
    EXPECT_EQ(Cards()[2]->state(), State::Enabled);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_try_buy"), 1);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_cyberpunkbundle_clicked"), 1);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_buyed"), 1);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_cyberpunkbundle_bought"), 1);
    // A later purchase of another product leaves the card alone.
    ASSERT_TRUE(shop->PurchaseProductWithID("com.sidestrike.hero3"));
    Step(3);
    // This purchase went through the shop without a tap on the card, so neither the card's event
    // nor its report is repeated.
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_buyed"), 1);
}

TEST_F(ShopScreensTest, AGroupPurchaseTurnsTheGroupsCardsPurchasedAndReportsOnlyTheTappedOne) {
    Orvik::Purchasing::PurchaseObject& hero2 = Product(PurchaseKey::HERO2_BUNDLE);
    // Keeps the shared entry's group to put it back after the purchase. An assertion that ends the
    // test before the restore would leave the changed group to later tests.
    const std::vector<PurchaseKey> group = hero2.groupPurchases;
    hero2.groupPurchases = {PurchaseKey::NO_ADS, PurchaseKey::HERO1_BUNDLE};
    MakeShop();
    ui->GoToComposition(Composition::SHOP);
    StepSeconds(1);
    Cards()[1]->buyBtn->Press();
    Step(3);
    hero2.groupPurchases = group;
    EXPECT_TRUE(Owns(PurchaseKey::HERO1_BUNDLE));
    EXPECT_TRUE(Owns(PurchaseKey::HERO2_BUNDLE));
    // Card 0 was not tapped and still turns purchased, as its key came with the group. Its own
    // bought report stays at 0 below, because the tapped card alone reports.
    EXPECT_EQ(Cards()[0]->state(), State::Purchased);
    EXPECT_EQ(Cards()[1]->state(), State::Purchased);
    EXPECT_EQ(Cards()[2]->state(), State::Enabled);
    for (BundleCard* card : Cards()) EXPECT_FALSE(card->noAds->activeSelf());
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_buyed"), 1);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_wildhuntbundle_bought"), 1);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_cyberpunkbundle_bought"), 0);
}

TEST_F(ShopScreensTest, ARefusedStartEndsThePurchaseAtOnceSoTheNextPurchaseIsNotTheCards) {
    MakeShop(/*start=*/false);
    shopScreen->ShowInstant();
    BundleCard& first = *Cards()[0];
    std::vector<bool> outcomes;
    auto done = first.onPurchaseComplete.Subscribe([&](BundleCard*, bool ok) { outcomes.push_back(ok); });
    first.buyBtn->Press();
    // Checked without stepping a frame: the refusal comes back inside Press itself, and the click
    // is cleared with it.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(first.clickedManually);
    StartStore();
    // This is the card's own product, asked for directly. The id matches, so the cleared click is
    // what keeps the card from reporting the success as its own.
    ASSERT_TRUE(shop->PurchaseProductWithID(kHero1));
    Step(3);
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_buyed"), 0);
}

TEST_F(ShopScreensTest, ATemplateWithoutALabelTheBundleNeedsLogsItAndStillShowsTheCard) {
    MakeShop(false);
    // A card on an empty object has none of its layout fields set, so Init has to log what the
    // bundle needs and carry on without it.
    engine::GameObject* go = MakeObject("bare");
    BundleCard* card = go->AddComponent<BundleCard>();
    card->Init(Orvik::Data::DB::Instance()->purchases()->GetBundlePurchaseObject(PurchaseKey::HERO6_BUNDLE),
               shopScreen);
    for (const char* line :
         {"Error: hero6_bundle has coins but template's coins field is null",
          "Error: hero6_bundle has tokens but template's tokens field is null",
          "Error: hero6_bundle has several abilities but template's abilityPackInfoCard field is null"})
        EXPECT_TRUE(engine::Log::Contains(line, engine::LogLevel::Error)) << line;
    card->Init(Orvik::Data::DB::Instance()->purchases()->GetBundlePurchaseObject(PurchaseKey::HERO3_BUNDLE),
               shopScreen);
    EXPECT_TRUE(engine::Log::Contains(
        "Error: hero3_bundle has 1 ability but template's abilityInfoCard field is null"));
    EXPECT_TRUE(engine::Log::Contains(
        "Error: hero3_bundle has superpower but template's superpowerInfoCard field is null"));
    // Called directly, as no screen shows this card. The bundle is not owned, so the card ends
    // Enabled even with its parts missing.
    card->OnShow();
    EXPECT_EQ(card->state(), State::Enabled);
}

TEST_F(ShopScreensTest, ABoughtStarterPackClosesItsOfferThreeSecondsLaterAndAFailureFreesBackAtOnce) {
    // A stage whose camera has no picture yet: the offer makes one of its image's size.
    auto* stage = Orvik::UI::AbilitiesPreviewScene::Instance();
    // The camera starts without a target texture. The offer must make one, 800 wide here, and show
    // that same texture in its preview, so that what the camera draws appears on the screen.
    stage->previewCamera = MakeObject("PreviewCamera")->AddComponent<engine::Camera>();
    auto* offer = AddTemplate<BundleScreen>("templates/ui/screen_bundle_offer");
    moreCompositions[Composition::BUNDLE_OFFER] = {ScreenType::SCREEN_BUNDLE_OFFER};
    MakeUI();
    StartStore();
    ui->GoToComposition(Composition::BUNDLE_OFFER);
    StepSeconds(1);
    ASSERT_TRUE(offer->Shown());
    EXPECT_EQ(Count("AnalyticsAggregator: LogToBoth Store_appear"), 1);
    engine::RenderTexture* picture = stage->previewCamera->targetTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(offer->_preview->texture().get(), picture);
    EXPECT_EQ(picture->width(), 800);
    BundleCard& card = *offer->_offerCard;

    Store().settings.purchase = platform::StoreSettings::PurchaseOutcome::Cancelled;
    card.buyBtn->Press();
    EXPECT_FALSE(offer->_backBtn->interactable());
    Step(3);
    EXPECT_TRUE(offer->_backBtn->interactable());
    EXPECT_EQ(card.state(), State::Enabled);

    Store().settings.purchase = platform::StoreSettings::PurchaseOutcome::Paid;
    card.buyBtn->Press();
    Step(3);
    EXPECT_TRUE(Owns(PurchaseKey::STARTER_PACK));
    EXPECT_EQ(card.state(), State::Purchased);
    // After a success Back stays locked during the wait, until the offer has closed itself; after
    // the cancelled try it was freed with the answer.
    EXPECT_FALSE(offer->_backBtn->interactable());
    // The 3 + 169 frames since the press make about 2.87 seconds, still under three. The next 61
    // bring it to about 3.88, and the offer is gone.
    StepSeconds(2.8);
    EXPECT_EQ(ui->CurrentComposition(), Composition::BUNDLE_OFFER);
    StepSeconds(1);
    EXPECT_EQ(ui->CurrentComposition(), Composition::META_MAIN);
    EXPECT_TRUE(offer->_backBtn->interactable());
}

TEST_F(ShopScreensTest, TheMenusShopButtonFollowsTheGroupAndTheBarsFollowsOnlyTheLevel) {
    auto* widget = AddTemplate<Orvik::UI::WidgetShopBtn>("templates/ui/widget_shop_btn");
    auto* bar = AddTemplate<Orvik::UI::MainNavBar>("templates/ui/main_nav_bar");
    MakeUI();
    // The bar holds the button under a more general type. The cast checks that the layout put the
    // shop's own kind there and gives access to _lockedText.
    auto* shopBtn = dynamic_cast<Orvik::UI::MainNavBarBtnShop*>(bar->_shopBtn.get());
    ASSERT_NE(shopBtn, nullptr);
    using NavState = Orvik::UI::MainNavBarBtn::State;
    struct Case {
        int group, level;
        bool widget;
        NavState nav;
    };
    const Case cases[] = {{2, 1, false, NavState::Locked},
                          {2, 2, true, NavState::Locked},
                          {0, 3, true, NavState::Unlocked},
                          {1, 2, false, NavState::Locked},
                          {1, 5, false, NavState::Unlocked}};
    // Group 2 gets the widget at level 2 but not at level 1, and group 1 does not get it even at
    // level 5. The bar's button is locked in the rows up to level 2 and unlocked from level 3,
    // whatever the group.
    for (const Case& c : cases) {
        Save().ABGroupSprint20.SetValue(c.group);
        Save().completion.Value().level = c.level;
        widget->HideInstant();
        widget->ShowInstant();
        EXPECT_EQ(widget->Shown(), c.widget) << c.group << " " << c.level;
        shopBtn->OnShow();
        EXPECT_EQ(shopBtn->state(), c.nav) << c.group << " " << c.level;
    }
    shopBtn->SetState(NavState::Locked);
    // The label is one above the saved number: completion level 3 unlocks the button, as the rows
    // above show, and the player reads it as level 4.
    EXPECT_EQ(shopBtn->_lockedText->text(), "REACH\nLVL 4");
    shopBtn->SetState(NavState::Unlocked);
    shopBtn->OnClick();
    StepSeconds(1);
    EXPECT_EQ(ui->CurrentComposition(), Composition::SHOP);
}

}  // namespace
}  // namespace store_test
