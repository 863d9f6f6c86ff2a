#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "platform/debug/debug_console.h"
#include "tests/support/app_fixture.h"

namespace {

using platform::InitializationFailureReason;
using platform::PurchaseFailureReason;
using platform::PurchaseProcessingResult;
using platform::Store;
using platform::StoreJournal;
using platform::StoreProductType;
using platform::StoreSettings;

// What the store told its listener, one line each; ProcessPurchase answers `answer`.
class JournalListener : public platform::StoreListener {
public:
    // The controller and extensions are handed out here and nowhere else in the listener, so both
    // pointers stay null until a start succeeds.
    void OnInitialized(platform::StoreController& c, platform::StoreExtensions& e) override {
        controller = &c;
        extensions = &e;
        lines.push_back("Initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        lines.push_back("InitializeFailed " + engine::EnumToString(reason));
    }
    // The receipt goes into a list of its own, which keeps the text lines short and the same for
    // all receipt forms.
    PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override {
        const platform::StoreProduct& p = *e.purchasedProduct;
        lines.push_back("Process " + p.definition.storeSpecificId + " " + p.transactionID);
        receipts.push_back(p.receipt);
        return answer;
    }
    // The product is null when the store does not know the requested id, and the line then says
    // "(none)".
    void OnPurchaseFailed(platform::StoreProduct* product, PurchaseFailureReason reason) override {
        lines.push_back("Failed " + (product ? product->definition.storeSpecificId : std::string("(none)")) +
                        " " + engine::EnumToString(reason));
    }

    platform::StoreController* controller = nullptr;
    platform::StoreExtensions* extensions = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> receipts;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class StoreTest : public AppFixture {
protected:
    // Both products are registered, but only noads gets a listing price. The tests rely on noads
    // being owned after purchase and coins being used up.
    StoreTest() : store(Store::Instance()) {
        builder.AddProduct("noads", StoreProductType::NonConsumable, {{platform::kGooglePlay, "noads"}});
        builder.AddProduct("coins", StoreProductType::Consumable, {{platform::kGooglePlay, "coins"}});
        store.SetListingPrice("noads", "$2.99");
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-store-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, hence the writable data(). Each test gets
        // a folder of its own, so journals do not mix.
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    // The overload with an error code does not throw, which matters in a destructor, where an
    // escaping exception would end the process.
    ~StoreTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The store answers on a later frame, so the steps belong to the start. It can be called again
    // in one test to start with changed settings.
    void Start() {
        store.Initialize(listener, builder);
        Step(2);
    }
    // A new process on the same journal file: a fresh stand-in, started again.
    void Restart() {
        Store::Instance().DropListener(listener);
        // Resetting first destroys the old application before the new one is built. Assigning
        // make_unique directly would have both alive for a moment.
        app.reset();
        app = std::make_unique<engine::Application>();
        // A fresh listener also sets answer back to Complete, so purchases delivered again after a
        // restart are acknowledged unless a test changes it.
        listener = JournalListener{};
        // The calls after the change of application go through Instance(), because the member
        // reference was bound under the old one. The journal is opened before Initialize so that
        // earlier charges are known when the store starts.
        Store::Instance().OpenJournal(dir / StoreJournal::kFileName);
        Store::Instance().SetListingPrice("noads", "$2.99");
        Store::Instance().Initialize(listener, builder);
        Step(2);
    }

    Store& store;
    JournalListener listener;
    platform::ConfigurationBuilder builder;
    std::filesystem::path dir;
};

// Walks one store through five starts. The first two succeed, with and without known prices; the
// next is set to fail, the fourth gives no answer, and the last fails because the network is
// unreachable.
TEST_F(StoreTest, StartsWithListingOrSetPricesAndFailsOfflineOrAsSet) {
    store.settings.prices["coins"] = "1,99 €";
    Start();
    ASSERT_EQ(listener.lines, std::vector<std::string>{"Initialized"});
    const platform::StoreProduct* noads = listener.controller->WithID("noads");
    ASSERT_TRUE(noads && noads->metadata);
    EXPECT_EQ(noads->metadata->localizedPriceString, "$2.99");
    EXPECT_DOUBLE_EQ(noads->metadata->localizedPrice, 2.99);
    EXPECT_EQ(noads->metadata->isoCurrencyCode, "USD");
    // The number is parsed from the price text, with a comma accepted as the decimal sign: "1,99
    // €" gives 1.99.
    EXPECT_DOUBLE_EQ(listener.controller->WithID("coins")->metadata->localizedPrice, 1.99);

    store.settings.pricesKnown = false;
    Start();
    EXPECT_EQ(listener.controller->WithID("noads")->metadata->localizedPriceString, "");

    listener.lines.clear();
    store.settings.start = StoreSettings::StartOutcome::Fails;
    store.settings.startFailure = InitializationFailureReason::AppNotKnown;
    Start();
    store.settings.start = StoreSettings::StartOutcome::Waits;
    Start();
    store.settings.start = StoreSettings::StartOutcome::Starts;
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    Start();
    // Three starts but two lines: the one set to Waits tells the listener nothing.
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"InitializeFailed AppNotKnown",
                                                        "InitializeFailed PurchasingUnavailable"}));
    // The successful starts at the beginning no longer count once a later one has failed.
    EXPECT_FALSE(store.IsStarted());
}

TEST_F(StoreTest, EachPurchaseOutcomeAnswersAsSet) {
    using Outcome = StoreSettings::PurchaseOutcome;
    struct Case {
        Outcome outcome;
        std::string line;
    };
    const Case cases[] = {
        {Outcome::Paid, "Process coins GPA.0000-0001"},
        {Outcome::Cancelled, "Failed coins UserCancelled"},
        {Outcome::Failed, "Failed coins PaymentDeclined"},
        {Outcome::FailedUnknown, "Failed coins Unknown"},
        {Outcome::RefusedOwned, "Failed coins DuplicateTransaction"},
        {Outcome::Unanswered, ""},
    };
    Start();
    for (const Case& c : cases) {
        listener.lines.clear();
        store.settings.purchase = c.outcome;
        listener.controller->InitiatePurchase("coins");
        Step(3);
        EXPECT_EQ(listener.lines,
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
            << "outcome " << static_cast<int>(c.outcome);
    }
    listener.lines.clear();
    // The unanswered purchase just before does not block this one, although it was for the same
    // product.
    store.settings.purchase = Outcome::DeferredThenPaid;
    store.settings.deferDelay = 0.5;
    listener.controller->InitiatePurchase("coins");
    // Twenty frames of 1/60 s are about 0.33 s, short of the 0.5 s deferral; forty are about 0.67
    // s and past it.
    Step(20);
    EXPECT_TRUE(listener.lines.empty());
    Step(20);
    // The number is 0002 because only the paid case used one up; the cancelled, failed and
    // unanswered purchases took none.
    EXPECT_EQ(listener.lines, std::vector<std::string>{"Process coins GPA.0000-0002"});

    // Unknown products and a second purchase while one runs are refused by the store itself.
    listener.lines.clear();
    store.settings.purchase = Outcome::Paid;
    store.settings.purchaseDelay = 1;
    listener.controller->InitiatePurchase("missing");
    // With a delay of 1 s this purchase is still running after two steps. It blocks coins and has
    // no line of its own yet.
    listener.controller->InitiatePurchase("noads");
    listener.controller->InitiatePurchase("coins");
    Step(2);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"Failed (none) ProductUnavailable",
                                                        "Failed coins ExistingPurchasePending"}));
}

TEST_F(StoreTest, ReceiptsComeWholeMissingOrMalformed) {
    Start();
    // The receipt takes its form at delivery.
    for (auto form : {StoreSettings::ReceiptForm::Full, StoreSettings::ReceiptForm::Missing,
                      StoreSettings::ReceiptForm::Malformed}) {
        store.settings.receipt = form;
        // The steps bring the delivery through before the next pass changes the form.
        store.Deliver("coins");
        Step(2);
    }
    ASSERT_EQ(listener.receipts.size(), 3u);
    const nlohmann::json receipt = nlohmann::json::parse(listener.receipts[0]);
    EXPECT_EQ(receipt.at("Store"), "GooglePlay");
    // The receipt is JSON nested in strings: Payload is text that holds an object, whose json
    // field is again text with the purchase data. Each level needs its own parse.
    const nlohmann::json payload = nlohmann::json::parse(receipt.at("Payload").get<std::string>());
    EXPECT_FALSE(payload.at("signature").get<std::string>().empty());
    EXPECT_EQ(nlohmann::json::parse(payload.at("json").get<std::string>()).at("productId"), "coins");
    EXPECT_EQ(listener.receipts[1], "");
    // accept only checks the syntax and returns false, where parse would throw on the malformed
    // text.
    EXPECT_FALSE(nlohmann::json::accept(listener.receipts[2]));
}

TEST_F(StoreTest, JournalKeepsChargesUntilAcknowledgedAndOwnedNonConsumablesAcrossRestarts) {
    ASSERT_TRUE(store.OpenJournal(dir / StoreJournal::kFileName));
    Start();
    // Answering Pending leaves the charge unacknowledged in the journal, which is what makes the
    // store deliver coins again after a restart.
    listener.answer = PurchaseProcessingResult::Pending;
    listener.controller->InitiatePurchase("coins");
    Step(2);
    listener.answer = PurchaseProcessingResult::Complete;
    listener.controller->InitiatePurchase("noads");
    Step(2);
    // The store records the listener's answer next to each transaction. Both are checked before
    // the restart, as the rest of the test depends on them.
    ASSERT_EQ(store.answers(),
              (std::vector<std::string>{"coins GPA.0000-0001 Pending", "noads GPA.0000-0002 Complete"}));
    // Already owned: the store refuses a second charge.
    listener.controller->InitiatePurchase("noads");
    Step(2);
    EXPECT_EQ(listener.lines.back(), "Failed noads DuplicateTransaction");

    Restart();
    // The unanswered consumable and the owned non-consumable come again; the consumable, now
    // answered Complete, is used up and never comes back.
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"Initialized", "Process coins GPA.0000-0001",
                                                        "Process noads GPA.0000-0002"}));
    Restart();
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"Initialized", "Process noads GPA.0000-0002"}));
    // The restore delivers the owned purchases again, then reports its end.
    bool restored = false;
    listener.lines.clear();
    // Restoring covers owned non-consumables: noads comes again under its old transaction number,
    // while the used-up coins do not.
    listener.extensions->RestoreTransactions([&](bool ok) { restored = ok; });
    Step(2);
    EXPECT_TRUE(restored);
    EXPECT_EQ(listener.lines, std::vector<std::string>{"Process noads GPA.0000-0002"});
}

TEST_F(StoreTest, MalformedJournalIsMovedAsideAndTheStoreStartsEmpty) {
    const auto file = dir / StoreJournal::kFileName;
    // The temporary stream closes at the end of the statement, so the cut-off text is on disk
    // before the journal is opened.
    std::ofstream(file) << "{\"purchases\": [";
    // A malformed journal does not make the opening fail: the file is renamed with ".bad" added,
    // an error is logged, and the store goes on without purchases.
    ASSERT_TRUE(store.OpenJournal(file));
    EXPECT_TRUE(store.journal().purchases().empty());
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_TRUE(engine::Log::Contains("store.json: not a store journal", engine::LogLevel::Error));
    Start();
    // A new delivery shows that the journal works again under its usual name. The listener answers
    // Complete, so the entry is written as acknowledged.
    store.Deliver("noads");
    Step(2);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    ASSERT_EQ(doc.at("purchases").size(), 1u);
    EXPECT_EQ(doc.at("purchases")[0].at("acknowledged"), true);
}

TEST_F(StoreTest, ConsoleDeliverButtonsChargeUnaskedPurchases) {
    Start();
    // Console buttons act on the same settings object the tests use, so pressing one changes the
    // outcome of later purchases.
    EXPECT_TRUE(platform::DebugConsole::Press("Store SDK purchase cancelled"));
    EXPECT_EQ(store.settings.purchase, StoreSettings::PurchaseOutcome::Cancelled);
    const platform::DebugOption* deliver = platform::DebugConsole::Find("Store SDK deliver noads");
    ASSERT_TRUE(deliver);
    EXPECT_EQ(deliver->shownLabel(), "Deliver noads");
    EXPECT_TRUE(platform::DebugConsole::Press("Store SDK deliver noads"));
    Step(2);
    // The delivery is processed although the purchase outcome is still Cancelled: that setting
    // governs purchases the game asks for, not unasked ones.
    EXPECT_EQ(listener.lines.back(), "Process noads GPA.0000-0001");
}

}  // namespace
