/*
 * Checks how a purchase travels from request to grant: start the store, ask for a product, step a
 * few frames, then read the save, the answer given to the store, the raised events and the log. A
 * purchase arrives by a tap, by a delivery from the store or by a restore, and one rule holds for
 * these roads: a key already held is not granted again. Failures and bad receipts are driven
 * through the store's settings. The last suite ends a child process in mid-purchase and lets the
 * next start on the same files finish the job.
 */
#include "game/services/shop_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "game/save/runtime_skin_status.h"
#include "platform/analytics/analytics_record.h"
#include "tests/game/services/purchasing/store_fixture.h"

namespace store_test {
namespace {

using platform::StoreSettings;

class ShopManagerTest : public StoreFixture {
protected:
    // An entry reads product, transaction and result, parted by spaces. The reference follows the
    // store's own list, while Keys below hands out a copy.
    const std::vector<std::string>& Answers() const { return Store().answers(); }
    std::vector<PurchaseKey> Keys() const { return Save().purchaseKeys.Value(); }
};

TEST_F(ShopManagerTest, AnOfflineStartFailsAndTheStoreStartsOnTheFirstFrameOnline) {
    MakeUI();
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    StartStore();
    EXPECT_FALSE(shop->isInitialized);
    EXPECT_FALSE(shop->isInitializing);
    EXPECT_TRUE(engine::Log::Contains("ShopManager: Store initialize failed, reason: PurchasingUnavailable",
                                      engine::LogLevel::Error));
    Step(5);
    EXPECT_EQ(Count("ShopManager: requested initialization"), 1);
    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Step(3);
    EXPECT_EQ(Count("ShopManager: requested initialization"), 2);
    EXPECT_TRUE(shop->isInitialized);
    // Each product gets the store's price and is announced.
    EXPECT_EQ(Count("    ShopManager: with product: "), 20);
    // The count above covers both requests, ten products each, while the one start that succeeded
    // announces its ten here.
    EXPECT_EQ(Count("    ShopManager: Product: com.sidestrike."), 10);
}

TEST_F(ShopManagerTest, RefusedPurchasesAnswerFalseShowNoLoaderAndRaiseNothing) {
    MakeUI(/*withLoader=*/false);
    // StartStore has not run yet, because the first refusal needs an uninitialized shop, so the
    // shop is fetched and listened to by hand.
    shop = ShopManager::Instance();
    Listen();
    EXPECT_FALSE(shop->PurchaseProductWithID(kNoAds));
    EXPECT_TRUE(engine::Log::Contains(
        "ShopManager: EXCEPTION: shop not initialized - will not purchase " + std::string(kNoAds),
        engine::LogLevel::Error));
    StartStore();
    EXPECT_FALSE(shop->PurchaseProductWithID(kNoAds));
    EXPECT_TRUE(
        engine::Log::Contains("could not find loader node, will not purchase", engine::LogLevel::Error));
    // MakeUI ran without a loader, so one is added to the screens by hand, hidden. With store and
    // loader in order, the unknown id is the one thing left to refuse.
    loader = AddTemplate<Orvik::UI::LoaderNode>("templates/ui/loader_node");
    ui->screens.push_back(loader);
    loader->HideInstant();
    EXPECT_FALSE(shop->PurchaseProductWithID("com.sidestrike.unknown"));
    Step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    EXPECT_TRUE(Answers().empty());
}

TEST_F(ShopManagerTest, ATappedPurchaseIsGrantedRecordedReportedAndAnsweredOnce) {
    MakeUI();
    StartStore();
    ASSERT_TRUE(shop->PurchaseProductWithID(kNoAds));
    // The request returns before its outcome: right after the call the id is pending and the
    // loader is up. Two frames later both are cleared and the purchase is settled.
    EXPECT_EQ(shop->pendingProductID, kNoAds);
    EXPECT_TRUE(loader->gameObject()->activeSelf());
    Step(2);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    EXPECT_EQ(events, std::vector<std::string>{std::string("true ") + kNoAds});
    EXPECT_TRUE(Save().NoAds.Value());
    // Keys are saved as numbers, NO_ADS as 0, so renumbering the enum would change what existing
    // saves mean.
    EXPECT_EQ(engine::Prefs::GetString("purchaseKeys"), R"({"m_Value":[0]})");
    ASSERT_EQ(Save().purchaseTransactions.Value().size(), 1u);
    const std::string transaction = Save().purchaseTransactions.Value()[0];
    EXPECT_EQ(Answers(), std::vector<std::string>{std::string(kNoAds) + " " + transaction + " Complete"});
    EXPECT_TRUE(shop->pendingProductID.empty());
    EXPECT_TRUE(engine::Log::Contains("ShopManager: just purchased $com.sidestrike.noads"));
    // The step-6 line keeps the receipt out of the log.
    EXPECT_FALSE(engine::Log::Contains("\"Payload\""));

    // The whole parameter map is compared below, so a missing, extra or differently written value
    // fails. The saved transaction must come back as af_order_id.
    const auto validations =
        platform::AnalyticsRecord::Instance().Find("Attribution", "validateAndSendInAppPurchase");
    ASSERT_EQ(validations.size(), 1u);
    const std::map<std::string, std::string> expected = {
        {"af_revenue", "2.99"},       {"af_content_type", "NonConsumable"},
        {"af_content_id", kNoAds},    {"af_price", "2.99"},
        {"af_currency", "USD"},       {"af_quantity", "1"},
        {"af_order_id", transaction}, {"price", "2.99"},
        {"currency", "USD"}};
    EXPECT_EQ(validations[0].parameters, expected);
    Step(1);
    EXPECT_TRUE(engine::Log::Contains("ShopManager: purchase validation success", engine::LogLevel::Error));

    // A start delivers the owned product again: nothing more is granted, and it is answered.
    shop->isInitialized = false;
    // Clearing the flag and calling Initialize stands for a new start within one process. Keys,
    // transactions and events stay at one, yet the store still gets its Complete.
    shop->Initialize();
    Step(3);
    EXPECT_EQ(Keys(), std::vector<PurchaseKey>{PurchaseKey::NO_ADS});
    EXPECT_EQ(Save().purchaseTransactions.Value().size(), 1u);
    EXPECT_EQ(Answers().back(), std::string(kNoAds) + " " + transaction + " Complete");
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ShopManagerTest, AGroupGrantsEachKeyOnceWhicheverRoadItComesBy) {
    MakeUI();
    StartStore();
    const int coins = Save().Coins.Value();
    ASSERT_TRUE(shop->PurchaseProductWithID(kStarterPack));
    Step(2);
    EXPECT_EQ(Keys(), (std::vector<PurchaseKey>{PurchaseKey::STARTER_PACK, PurchaseKey::NO_ADS}));
    EXPECT_TRUE(Save().NoAds.Value());
    EXPECT_EQ(Save().Coins.Value(), coins + 5000);
    // A key granted through a group is logged with ADDITIONAL, one granted for its own product
    // without it. Neither text contains the other, so this line does not upset the count of 0
    // below.
    EXPECT_EQ(Count("ShopManager: APPLYING ADDITIONAL $com.sidestrike.noads"), 1);
    // No-ads itself, charged on its own later, finds its key held: recorded, answered, no grant.
    Store().Deliver(kNoAds);
    Step(2);
    EXPECT_EQ(Keys(), (std::vector<PurchaseKey>{PurchaseKey::STARTER_PACK, PurchaseKey::NO_ADS}));
    // Recording goes by transaction, not by key: the second charge is new, so it is kept though
    // its key was already held.
    EXPECT_EQ(Save().purchaseTransactions.Value().size(), 2u);
    EXPECT_EQ(Count("ShopManager: APPLYING $com.sidestrike.noads"), 0);
    EXPECT_EQ(Save().Coins.Value(), coins + 5000);
}

TEST_F(ShopManagerTest, AStartDeliveryGrantsWithoutSelectingAndIsAnsweredComplete) {
    MakeUI();
    const int coins = Save().Coins.Value();
    const auto selected = Save().selectedSkin.Value();
    // Charged while the game was away: the store holds it for the next start.
    Store().Deliver(kHero1);
    StartStore();
    Step(1);
    EXPECT_TRUE(engine::Log::Contains(
        "ShopManager: $com.sidestrike.hero1 was NOT in pendings - applying for android"));
    EXPECT_EQ(Keys(), std::vector<PurchaseKey>{PurchaseKey::HERO1_BUNDLE});
    EXPECT_EQ(Save().Coins.Value(), coins + 10000);
    const RuntimeSkinStatus* skin = Save().GetSkinStatus(Orvik::Data::SkinData::ItemID::VIP_CYBER_BRAIN);
    ASSERT_TRUE(skin);
    EXPECT_TRUE(skin->found && skin->unlocked && !skin->seen);
    EXPECT_EQ(Save().selectedSkin.Value(), selected);
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_NE(Answers()[0].find(" Complete"), std::string::npos);
    // The game did not ask for this purchase in this session, so no event is raised, though the
    // store's journal shows it acknowledged.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Store().journal().purchases()[0].acknowledged);
}

TEST_F(ShopManagerTest, FailuresUnknownProductsAndBadReceiptsAnswerAsTheyShould) {
    MakeUI();
    StartStore();
    // Cancelled and FailedUnknown both raise a false event, but just the second brings up the
    // no-internet popup. The cancelled case runs first, while no popup is present yet.
    Store().settings.purchase = StoreSettings::PurchaseOutcome::Cancelled;
    ASSERT_TRUE(shop->PurchaseProductWithID(kNoAds));
    Step(2);
    EXPECT_EQ(events, std::vector<std::string>{std::string("false ") + kNoAds});
    EXPECT_FALSE(ui->PopupPresent(ScreenType::POPUP_NO_INTERNET));
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    Store().settings.purchase = StoreSettings::PurchaseOutcome::FailedUnknown;
    ASSERT_TRUE(shop->PurchaseProductWithID(kNoAds));
    Step(2);
    EXPECT_TRUE(ui->PopupPresent(ScreenType::POPUP_NO_INTERNET));
    EXPECT_EQ(events.size(), 2u);
    // A failure leaves the pending id in place, unlike a success, which clears it; a new purchase
    // can be started all the same.
    EXPECT_EQ(shop->pendingProductID, kNoAds);

    // A product the table lacks is kept for a build that lists it.
    events.clear();
    Store().Deliver("com.sidestrike.retired");
    Step(2);
    EXPECT_EQ(Answers().back().substr(Answers().back().rfind(' ') + 1), "Pending");
    EXPECT_TRUE(
        engine::Log::Contains("ShopManager: Error: ProcessPurchase failed to find product with id "
                              "com.sidestrike.retired in DB.purchases",
                              engine::LogLevel::Error));
    EXPECT_TRUE(events.empty());

    // A malformed receipt still grants and answers; only the report is dropped.
    Store().settings.purchase = StoreSettings::PurchaseOutcome::Paid;
    // The payment is good and the receipt alone is spoiled. The grant must not hang on the report,
    // since the player has paid.
    Store().settings.receipt = StoreSettings::ReceiptForm::Malformed;
    ASSERT_TRUE(shop->PurchaseProductWithID(kNoAds));
    Step(2);
    EXPECT_TRUE(Save().NoAds.Value());
    EXPECT_EQ(Answers().back().substr(Answers().back().rfind(' ') + 1), "Complete");
    EXPECT_TRUE(engine::Log::Contains("is malformed - will not report to AF", engine::LogLevel::Error));
    Store().settings.receipt = StoreSettings::ReceiptForm::Missing;
    ASSERT_TRUE(shop->PurchaseProductWithID(kHero1));
    Step(2);
    EXPECT_EQ(Keys(), (std::vector<PurchaseKey>{PurchaseKey::NO_ADS, PurchaseKey::HERO1_BUNDLE}));
    EXPECT_TRUE(engine::Log::Contains("ShopManager: purchase does not contain receipt! Wll not report to AF",
                                      engine::LogLevel::Error));
    EXPECT_TRUE(
        platform::AnalyticsRecord::Instance().Find("Attribution", "validateAndSendInAppPurchase").empty());
}

TEST_F(ShopManagerTest, ARestoreRaisesEachOwnedPurchaseAndItsEndButGrantsOnlyWhatIsMissing) {
    MakeUI();
    // One product comes by a delivery at the start, the other by a purchase, so the restore meets
    // both. Coins are read after the hero's grant and must stay at that amount.
    Store().Deliver(kHero1);
    StartStore();
    Step(1);
    const int coins = Save().Coins.Value();
    // A development build reports nothing to the attribution service.
    engine::Application::isDevelopmentBuild = true;
    ASSERT_TRUE(shop->PurchaseProductWithID(kNoAds));
    Step(2);
    events.clear();
    shop->RestorePurchases();
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{std::string("true ") + kHero1, std::string("true ") + kNoAds,
                                                "restored true"}));
    EXPECT_FALSE(shop->isRestoring);
    EXPECT_EQ(Save().Coins.Value(), coins);
    EXPECT_EQ(Keys(), (std::vector<PurchaseKey>{PurchaseKey::HERO1_BUNDLE, PurchaseKey::NO_ADS}));
    EXPECT_TRUE(
        platform::AnalyticsRecord::Instance().Find("Attribution", "validateAndSendInAppPurchase").empty());
}

// A child process buys no-ads on a file store and is killed at one point of the purchase; the
// next start on the same data folder grants it once and acknowledges it, and the one after that
// grants nothing.
class ShopManagerKillTest : public StoreFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShopManagerKillTest, AKilledPurchaseIsGrantedOnceAtTheNextStart) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds have no kill points";
#endif
    const std::filesystem::path dir = TempDir();
    const pid_t child = fork();
    if (child == 0) {
        // Set in the child alone, so the parent's own start later does not stop at the same point.
        // It must be in place before the purchase begins.
        setenv("SIDESTRIKE_KILL_AT", GetParam(), 1);
        engine::Prefs::OpenDataDir(dir);
        Store().OpenJournal(dir / platform::StoreJournal::kFileName);
        MakeUI();
        StartStore();
        shop->PurchaseProductWithID(kNoAds);
        Step(4);
        // Reached if the kill point was missed. _exit skips the exit handlers copied from the
        // parent, and its 0 then fails the check for 137.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A kill point ends the child with exit code 137, not by a signal: WIFEXITED would be false
    // after a signal, and WEXITSTATUS has a meaning only when it is true.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 137);

    // Of the three points, one lies after the save. There the next start finds the grant and logs
    // APPLYING 0 times; at the other two it has to grant, which logs it once.
    const bool committed = std::string(GetParam()) == "grant-after-commit";
    ASSERT_TRUE(engine::Prefs::OpenDataDir(dir));
    Store().OpenJournal(dir / platform::StoreJournal::kFileName);
    EXPECT_EQ(Save().NoAds.Value(), committed);
    ASSERT_EQ(Store().journal().purchases().size(), 1u);
    // At all three points the store has charged but its purchase is not acknowledged, so it is
    // delivered again at the next start.
    EXPECT_FALSE(Store().journal().purchases()[0].acknowledged);
    MakeUI();
    StartStore();
    Step(2);
    EXPECT_EQ(Count("ShopManager: $com.sidestrike.noads was NOT in pendings - applying for android"), 1);
    EXPECT_EQ(Count("ShopManager: APPLYING $com.sidestrike.noads"), committed ? 0 : 1);
    EXPECT_TRUE(Save().NoAds.Value());
    EXPECT_EQ(Save().purchaseKeys.Value(), std::vector<PurchaseKey>{PurchaseKey::NO_ADS});
    EXPECT_EQ(Save().purchaseTransactions.Value().size(), 1u);
    EXPECT_TRUE(Store().journal().purchases()[0].acknowledged);

    shop->isInitialized = false;
    shop->Initialize();
    Step(3);
    EXPECT_EQ(Count("ShopManager: APPLYING $com.sidestrike.noads"), committed ? 0 : 1);
    EXPECT_EQ(Save().purchaseTransactions.Value().size(), 1u);
    // Moves the preferences off the folder before it is deleted. With an error_code, remove_all
    // reports a failed removal there and the test result stays as it is.
    engine::Prefs::UseInMemory();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Points, ShopManagerKillTest,
                         ::testing::Values("store-charged", "grant-before-commit", "grant-after-commit"));

}  // namespace
}  // namespace store_test
