#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store/store_journal.h"
#include "platform/store/store_types.h"

namespace platform {

class Store;

// How the stand-in answers, set by tests and the debug console ("Store SDK"). Changes apply to the
// next start or purchase.
struct StoreSettings {
    enum class StartOutcome : int {
        Starts = 0,
        Fails = 1,  // with startFailure
        Waits = 2,  // never answers
    };
    // What the next purchase does (and every one after, until changed).
    enum class PurchaseOutcome : int {
        Paid = 0,              // charged after purchaseDelay, then delivered
        Cancelled = 1,         // the player closes the store's dialog
        Failed = 2,            // the payment is declined
        FailedUnknown = 3,     // the store's "unknown" reason
        DeferredThenPaid = 4,  // no answer for deferDelay, then charged and delivered
        RefusedOwned = 5,      // refused as already owned
        Unanswered = 6,        // nothing at all
    };
    enum class ReceiptForm : int {
        Full = 0,  // {"Store", "TransactionID", "Payload": "{\"json\": ..., \"signature\": ...}"}
        Missing = 1,
        Malformed = 2,
    };

    StartOutcome start = StartOutcome::Starts;
    InitializationFailureReason startFailure = InitializationFailureReason::PurchasingUnavailable;
    // With false the store knows no price of any product (the price texts read empty).
    bool pricesKnown = true;
    // Prices by product id; a product missing here has its listing price.
    std::map<std::string, std::string> prices;
    std::string currency = "USD";
    PurchaseOutcome purchase = PurchaseOutcome::Paid;
    double purchaseDelay = 0;  // unscaled seconds
    double deferDelay = 2;     // unscaled seconds
    ReceiptForm receipt = ReceiptForm::Full;
    bool restoreSucceeds = true;
};

// The started store's product collection and purchase initiation.
class StoreController {
public:
    explicit StoreController(Store& store) : store_(store) {}
    std::vector<StoreProduct>& all();
    // The product with that store-specific id, or null.
    StoreProduct* WithID(const std::string& id);
    // The answer comes later: ProcessPurchase, or OnPurchaseFailed.
    void InitiatePurchase(const std::string& id);

private:
    Store& store_;
};

// What the started store offers beyond purchases: the restore.
class StoreExtensions {
public:
    explicit StoreExtensions(Store& store) : store_(store) {}
    // Delivers every purchase the player owns again, then calls `done` with the outcome.
    void RestoreTransactions(std::function<void(bool)> done);

private:
    Store& store_;
};

// The in-app store stand-in. Every answer reaches the listener through the engine's callback queue,
// in a later frame than the call that caused it. A charge is written to the journal before the game
// hears of it; a purchase stays unacknowledged until answered Complete and is delivered again at
// every start, with every owned non-consumable. One per application: reach it with Instance().
class Store {
public:
    Store();
    static Store& Instance();

    StoreSettings settings;

    // The journal file: the app opens StoreJournal::kFileName in its data folder.
    bool OpenJournal(const std::filesystem::path& file) { return journal_.Open(file); }
    const StoreJournal& journal() const { return journal_; }

    // The developer's listing: the price a product shows unless settings.prices says otherwise.
    void SetListingPrice(const std::string& id, const std::string& price);

    // Starts the store with these products; the answer comes in a later frame. A device without
    // internet fails with PurchasingUnavailable.
    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder);
    // The listener goes away: nothing more is delivered to it.
    void DropListener(StoreListener& listener);
    bool IsStarted() const { return started_; }

    // Charges a purchase nobody asked for (bought elsewhere, or a late payment) and delivers it
    // when the store has started; otherwise at the next start.
    void Deliver(const std::string& productId);

    // Answers logged, in order: "com.sidestrike.noads GPA.0000-0001 Complete".
    const std::vector<std::string>& answers() const { return answers_; }

private:
    friend class StoreController;
    friend class StoreExtensions;

    StoreProduct* Find(const std::string& id);
    void QueueFailure(const std::string& id, PurchaseFailureReason reason);
    // Charges the product (journal first), then delivers it.
    void ChargeAndDeliver(const std::string& id);
    void DeliverPurchase(const StoreJournal::Purchase& purchase);
    void DeliverOwned();
    void Purchase(const std::string& id);
    void Restore(std::function<void(bool)> done);
    void RegisterDeliverOption(const std::string& id);

    StoreListener* listener_ = nullptr;
    uint64_t generation_ = 0;  // a new start or a dropped listener makes queued answers stale
    bool started_ = false;
    bool purchasing_ = false;
    std::vector<StoreProduct> products_;
    std::map<std::string, std::string> listing_;
    StoreController controller_{*this};
    StoreExtensions extensions_{*this};
    StoreJournal journal_;
    std::vector<std::string> answers_;
};

}  // namespace platform
