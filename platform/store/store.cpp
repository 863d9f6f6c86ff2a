/*
 * Simulates an in-app store: it starts a catalogue, takes purchases, records charges in a journal
 * and hands them to a listener. Initialize queues the start, and its success sends owned purchases
 * again. Purchase ends in QueueFailure, in silence or in ChargeAndDeliver, which writes the
 * journal before DeliverPurchase queues the listener call. A purchase is acknowledged only when
 * the listener answers Complete. Queued work carries the generation it was made in and does
 * nothing once Initialize or DropListener has moved it on.
 */
#include "platform/store/store.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "platform/debug/kill_point.h"
#include "platform/store/store_options.h"

namespace platform {
namespace {

constexpr const char* kSource = "StoreSdk";

// "$2.99" -> 2.99, "1,99 €" -> 1.99: the number in a listing's price text.
double PriceValue(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if ((c == '.' || c == ',') && !digits.empty())
            digits += '.';
    }
    return digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
}

std::string Receipt(StoreSettings::ReceiptForm form, const StoreJournal::Purchase& purchase) {
    // Cut off inside the Payload string, so the outer JSON itself fails to parse.
    if (form == StoreSettings::ReceiptForm::Malformed)
        return R"({"Store":"GooglePlay","TransactionID":")" + purchase.transactionId +
               R"(","Payload":"{\"json\":)";
    const nlohmann::json data = {{"orderId", purchase.transactionId},
                                 {"packageName", "com.sidestrike"},
                                 {"productId", purchase.productId},
                                 {"purchaseState", 0},
                                 {"purchaseToken", "token." + purchase.transactionId}};
    // Each level is dumped to text and embedded as a string, so a reader parses three times: the
    // receipt, its Payload, then the json field.
    const nlohmann::json payload = {{"json", data.dump()},
                                    {"signature", "c2lnbmVkOi" + purchase.transactionId}};
    return nlohmann::json{
        {"Store", kGooglePlay}, {"TransactionID", purchase.transactionId}, {"Payload", payload.dump()}}
        .dump();
}

}  // namespace

void ConfigurationBuilder::AddProduct(std::string id, StoreProductType type,
                                      std::map<std::string, std::string> storeIds) {
    products.push_back({std::move(id), type, std::move(storeIds)});
}

std::vector<StoreProduct>& StoreController::all() {
    return store_.products_;
}

// Takes the store-specific id, which differs from the product's own id when the builder gave one
// for this store.
StoreProduct* StoreController::WithID(const std::string& id) {
    return store_.Find(id);
}

void StoreController::InitiatePurchase(const std::string& id) {
    store_.Purchase(id);
}

void StoreExtensions::RestoreTransactions(std::function<void(bool)> done) {
    store_.Restore(std::move(done));
}

Store::Store() {
    StoreOptions::Register();
}

Store& Store::Instance() {
    return engine::Application::Service<Store>();
}

// Prices are copied into the products when a start succeeds, so one set later shows only after the
// next Initialize. An entry in settings.prices for the same id wins over this one.
void Store::SetListingPrice(const std::string& id, const std::string& price) {
    listing_[id] = price;
}

StoreProduct* Store::Find(const std::string& id) {
    for (StoreProduct& p : products_)
        if (p.definition.storeSpecificId == id) return &p;
    return nullptr;
}

// The listener is kept as a plain pointer and must call DropListener before it is destroyed.
// Clearing the products invalidates every pointer that Find or WithID gave out earlier.
void Store::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    const uint64_t generation = ++generation_;
    started_ = false;
    purchasing_ = false;
    products_.clear();
    for (const ConfigurationBuilder::Entry& entry : builder.products) {
        StoreProduct product;
        product.definition.id = entry.id;
        auto own = entry.storeIds.find(kGooglePlay);
        product.definition.storeSpecificId = own != entry.storeIds.end() ? own->second : entry.id;
        product.definition.type = entry.type;
        products_.push_back(std::move(product));
        RegisterDeliverOption(products_.back().definition.storeSpecificId);
    }
    engine::Log::Info("StoreSdk: start asked with " + std::to_string(products_.size()) + " products");
    // Queued so that the listener is not called from inside Initialize. The settings and the
    // listing are read when this runs.
    engine::CallbackQueue::Queue(kSource, [this, generation] {
        if (generation != generation_ || !listener_) return;
        // Tested before the configured outcome, so without a network the start fails even when it
        // is set to wait.
        if (engine::Application::internetReachability == engine::NetworkReachability::NotReachable) {
            listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        if (settings.start == StoreSettings::StartOutcome::Waits) return;
        if (settings.start == StoreSettings::StartOutcome::Fails) {
            listener_->OnInitializeFailed(settings.startFailure);
            return;
        }
        // Every product has its metadata; a price the store does not know reads empty.
        for (StoreProduct& p : products_) {
            const std::string id = p.definition.storeSpecificId;
            auto set = settings.prices.find(id);
            auto listed = listing_.find(id);
            std::string price;
            if (settings.pricesKnown && set != settings.prices.end())
                price = set->second;
            else if (settings.pricesKnown && listed != listing_.end())
                price = listed->second;
            p.metadata = ProductMetadata{price, PriceValue(price), settings.currency};
        }
        // Set before the call so that the listener can already buy from within OnInitialized.
        started_ = true;
        listener_->OnInitialized(controller_, extensions_);
        // What the player owns or was never acknowledged comes again after every start.
        if (generation == generation_) DeliverOwned();
    });
}

// A listener that has since been replaced is ignored here, so its late teardown cannot stop the
// new one. The products and the journal are kept.
void Store::DropListener(StoreListener& listener) {
    if (listener_ != &listener) return;
    listener_ = nullptr;
    started_ = false;
    purchasing_ = false;
    ++generation_;
}

// An acknowledged consumable is used up and skipped. An unacknowledged one comes again, and other
// types come every time, acknowledged or not.
void Store::DeliverOwned() {
    const std::vector<StoreJournal::Purchase> owned = journal_.purchases();
    for (const StoreJournal::Purchase& p : owned)
        if (!p.acknowledged || p.type != StoreProductType::Consumable) DeliverPurchase(p);
}

void Store::QueueFailure(const std::string& id, PurchaseFailureReason reason) {
    const uint64_t generation = generation_;
    engine::CallbackQueue::Queue(kSource, [this, generation, id, reason] {
        if (generation != generation_ || !listener_) return;
        purchasing_ = false;
        engine::Log::Info("StoreSdk: purchase of " + id + " failed: " + engine::EnumToString(reason));
        // Find gives null for an id outside the catalogue, so the listener has to accept a null
        // product.
        listener_->OnPurchaseFailed(Find(id), reason);
    });
}

// The order of the checks decides the reason reported: before the start it is
// PurchasingUnavailable whatever the id, then an unknown product, a purchase under way and
// ownership are tested. Only after these does the configured outcome apply.
void Store::Purchase(const std::string& id) {
    StoreProduct* product = Find(id);
    if (!started_ || !product || !product->availableToPurchase)
        return QueueFailure(id, started_ ? PurchaseFailureReason::ProductUnavailable
                                         : PurchaseFailureReason::PurchasingUnavailable);
    if (purchasing_) return QueueFailure(id, PurchaseFailureReason::ExistingPurchasePending);
    using Outcome = StoreSettings::PurchaseOutcome;
    if (settings.purchase == Outcome::RefusedOwned || journal_.Owned(id))
        return QueueFailure(id, PurchaseFailureReason::DuplicateTransaction);
    switch (settings.purchase) {
        case Outcome::Cancelled:
            return QueueFailure(id, PurchaseFailureReason::UserCancelled);
        case Outcome::Failed:
            return QueueFailure(id, PurchaseFailureReason::PaymentDeclined);
        case Outcome::FailedUnknown:
            return QueueFailure(id, PurchaseFailureReason::Unknown);
        // Returns before purchasing_ is set, so a later purchase is not held up by this one.
        case Outcome::Unanswered:
            engine::Log::Info("StoreSdk: purchase of " + id + " left unanswered");
            return;
        case Outcome::Paid:
        case Outcome::DeferredThenPaid:
        // Already returned above; listed so that the switch names the outcome.
        case Outcome::RefusedOwned:
            break;
    }
    purchasing_ = true;
    const uint64_t generation = generation_;
    const double delay =
        settings.purchase == Outcome::DeferredThenPaid ? settings.deferDelay : settings.purchaseDelay;
    engine::CallbackQueue::QueueAfter(delay, kSource, [this, generation, id] {
        // A restart or a dropped listener during the delay means that nothing is charged. No
        // separate listener check is needed, since DropListener moves the generation on.
        if (generation != generation_) return;
        purchasing_ = false;
        ChargeAndDeliver(id);
    });
}

void Store::RegisterDeliverOption(const std::string& id) {
    StoreOptions::RegisterDeliver(id);
}

// Skips the checks in Purchase: it charges whatever the configured outcome, even for an owned
// product or before the start.
void Store::Deliver(const std::string& productId) {
    ChargeAndDeliver(productId);
}

void Store::ChargeAndDeliver(const std::string& id) {
    StoreProduct* product = Find(id);
    // An id outside the catalogue is charged as a non-consumable, so DeliverOwned sends it again
    // after every start.
    const StoreProductType type = product ? product->definition.type : StoreProductType::NonConsumable;
    const StoreJournal::Purchase purchase = journal_.Charge(id, type);
    engine::Log::Info("StoreSdk: charged " + id + " as " + purchase.transactionId);
    // Stands between the charge and its delivery, so a process ended here has a journal entry that
    // the listener has not seen.
    KillPoint("store-charged");
    // Before a start the charge just stays in the journal, where DeliverOwned looks after the next
    // successful one.
    if (started_) DeliverPurchase(purchase);
}

void Store::DeliverPurchase(const StoreJournal::Purchase& purchase) {
    const uint64_t generation = generation_;
    // The purchase is captured by value because the caller's object may be gone when this runs.
    engine::CallbackQueue::Queue(kSource, [this, generation, purchase] {
        if (generation != generation_ || !listener_) return;
        StoreProduct* product = Find(purchase.productId);
        // A product the game no longer lists still reaches it, as the store would send it.
        StoreProduct unlisted;
        if (!product) {
            unlisted.definition = {purchase.productId, purchase.productId, purchase.type};
            unlisted.metadata = ProductMetadata{"", 0, settings.currency};
            product = &unlisted;
        }
        // The receipt fields are filled only for the ProcessPurchase call and emptied again below;
        // a listener that needs them later must copy them.
        product->transactionID = purchase.transactionId;
        product->hasReceipt = settings.receipt != StoreSettings::ReceiptForm::Missing;
        product->receipt = product->hasReceipt ? Receipt(settings.receipt, purchase) : std::string();
        const PurchaseProcessingResult answer = listener_->ProcessPurchase({product});
        const std::string line =
            purchase.productId + " " + purchase.transactionId + " " + engine::EnumToString(answer);
        answers_.push_back(line);
        engine::Log::Info("StoreSdk: ProcessPurchase " + line);
        // Any other answer leaves the journal entry open, so the purchase is sent again after the
        // next start or on a Restore.
        if (answer == PurchaseProcessingResult::Complete) journal_.Acknowledge(purchase.transactionId);
        if (product != &unlisted) {
            product->transactionID.clear();
            product->hasReceipt = false;
            product->receipt.clear();
        }
    });
}

void Store::Restore(std::function<void(bool)> done) {
    if (!started_) {
        engine::CallbackQueue::Queue(kSource, [done] {
            if (done) done(false);
        });
        return;
    }
    // Queues the deliveries ahead of the answer below. They are made whatever restoreSucceeds
    // says; that setting only chooses the value passed to done.
    DeliverOwned();
    const uint64_t generation = generation_;
    engine::CallbackQueue::Queue(kSource, [this, generation, done] {
        // After a restart or a dropped listener, done is never called, so a caller must not wait
        // on it without end.
        if (generation != generation_) return;
        if (done) done(settings.restoreSucceeds);
    });
}

}  // namespace platform
