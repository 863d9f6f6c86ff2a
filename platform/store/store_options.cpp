/*
 * Fills the debug console's store category with controls that read and write the running Store's
 * settings. Register turns three tables of outcomes into buttons, then adds a status text, toggles
 * and delays; RegisterDeliver adds a button for one product. The callbacks look the Store up each
 * time they run instead of keeping a pointer, so they can be registered before a Store exists and
 * simply do nothing, or show a default, while there is none.
 */
#include "platform/store/store_options.h"

#include <cstddef>
#include <string>

#include "engine/core/application.h"
#include "platform/debug/debug_console.h"
#include "platform/store/store.h"

namespace platform {
namespace {

// Null while the application has no Store, so callers check the result before using it.
StoreSettings* Settings() {
    Store* store = engine::Application::FindService<Store>();
    return store ? &store->settings : nullptr;
}

// Deliver buttons come after the settings.
constexpr int kDeliverPriority = 100;

using StartOutcome = StoreSettings::StartOutcome;
using PurchaseOutcome = StoreSettings::PurchaseOutcome;
using ReceiptForm = StoreSettings::ReceiptForm;

// Ties one enum value to its two texts: `name` ends the option's id, which scripts use, and
// `label` is what the button shows. Changing a name changes the id.
template <class E>
struct Entry {
    E value;
    const char* name;
    const char* label;
};

constexpr Entry<StartOutcome> kStarts[] = {
    {StartOutcome::Starts, "starts", "Start: starts"},
    {StartOutcome::Fails, "fails", "Start: fails"},
    {StartOutcome::Waits, "waits", "Start: never answers"},
};
// Table order is button order. A new outcome needs a row here, or it gets no button and LabelOf
// finds no text for it.
constexpr Entry<PurchaseOutcome> kPurchases[] = {
    {PurchaseOutcome::Paid, "paid", "Purchase: paid"},
    {PurchaseOutcome::Cancelled, "cancelled", "Purchase: cancelled"},
    {PurchaseOutcome::Failed, "failed", "Purchase: payment declined"},
    {PurchaseOutcome::FailedUnknown, "unknown", "Purchase: fails, unknown reason"},
    {PurchaseOutcome::DeferredThenPaid, "deferred", "Purchase: deferred, then paid"},
    {PurchaseOutcome::RefusedOwned, "owned", "Purchase: refused as owned"},
    {PurchaseOutcome::Unanswered, "unanswered", "Purchase: no answer"},
};
constexpr Entry<ReceiptForm> kReceipts[] = {
    {ReceiptForm::Full, "full", "Receipt: full"},
    {ReceiptForm::Missing, "missing", "Receipt: missing"},
    {ReceiptForm::Malformed, "malformed", "Receipt: malformed"},
};

// N is deduced from the array, so one function serves tables of different lengths. A value without
// a row gives an empty text.
template <class E, size_t N>
const char* LabelOf(const Entry<E> (&entries)[N], E value) {
    for (const Entry<E>& e : entries)
        if (e.value == value) return e.label;
    return "";
}

}  // namespace

void StoreOptions::Register() {
    // Counts up with each option to keep them in the order written here. The 13 buttons take 0 to
    // 12 and the rest 13 to 18, which stays below kDeliverPriority.
    int priority = 0;
    // Buttons rather than choices, so that tap scripts can pick them too.
    for (const Entry<StartOutcome>& e : kStarts)
        DebugConsole::AddButton(
            kCategory, std::string("Store SDK start ") + e.name,
            [v = e.value] {
                // `v` is a copy taken at registration, as the callback runs long after the loop
                // variable is gone.
                if (StoreSettings* s = Settings()) s->start = v;
            },
            e.label, priority++);
    for (const Entry<PurchaseOutcome>& e : kPurchases)
        DebugConsole::AddButton(
            kCategory, std::string("Store SDK purchase ") + e.name,
            [v = e.value] {
                if (StoreSettings* s = Settings()) s->purchase = v;
            },
            e.label, priority++);
    for (const Entry<ReceiptForm>& e : kReceipts)
        DebugConsole::AddButton(
            kCategory, std::string("Store SDK receipt ") + e.name,
            [v = e.value] {
                if (StoreSettings* s = Settings()) s->receipt = v;
            },
            e.label, priority++);
    DebugConsole::AddText(
        kCategory, "Store SDK now",
        [] {
            // Read afresh on each call, so it follows changes made by the buttons or by code;
            // empty without a Store.
            const StoreSettings* s = Settings();
            if (!s) return std::string();
            return std::string("start: ") + LabelOf(kStarts, s->start) +
                   "; next purchase: " + LabelOf(kPurchases, s->purchase) +
                   "; receipt: " + LabelOf(kReceipts, s->receipt);
        },
        "Now", priority++);
    // Unlike its neighbours, this one changes the engine's own reachability value, not
    // StoreSettings, so it works without a Store and reaches whatever else reads that value.
    // Either kind of connection reads as on; switching on sets the local network kind.
    DebugConsole::AddToggle(
        kCategory, "Store SDK online",
        [] { return engine::Application::internetReachability != engine::NetworkReachability::NotReachable; },
        [](bool v) {
            engine::Application::internetReachability =
                v ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                  : engine::NetworkReachability::NotReachable;
        },
        "Device online", priority++);
    DebugConsole::AddToggle(
        kCategory, "Store SDK prices", [] { return Settings() && Settings()->pricesKnown; },
        [](bool v) {
            if (StoreSettings* s = Settings()) s->pricesKnown = v;
        },
        "Prices known", priority++);
    // Shows 0 without a Store, and a value entered then is dropped.
    DebugConsole::AddNumber(
        kCategory, "Store SDK purchase delay", [] { return Settings() ? Settings()->purchaseDelay : 0.0; },
        [](double v) {
            if (StoreSettings* s = Settings()) s->purchaseDelay = v;
        },
        {0.0, 600.0, false}, "Paid after (real seconds)", priority++);
    DebugConsole::AddNumber(
        kCategory, "Store SDK defer delay", [] { return Settings() ? Settings()->deferDelay : 0.0; },
        [](double v) {
            if (StoreSettings* s = Settings()) s->deferDelay = v;
        },
        {0.0, 600.0, false}, "Deferred for (real seconds)", priority++);
    DebugConsole::AddToggle(
        kCategory, "Store SDK restore succeeds", [] { return Settings() && Settings()->restoreSucceeds; },
        [](bool v) {
            if (StoreSettings* s = Settings()) s->restoreSucceeds = v;
        },
        "Restore succeeds", priority++);
}

// The id is captured by value because the button outlives this call. Pressing it calls
// Store::Deliver directly and leaves the settings alone. Every product shares one priority.
void StoreOptions::RegisterDeliver(const std::string& productId) {
    DebugConsole::AddButton(
        kCategory, "Store SDK deliver " + productId,
        [productId] {
            if (Store* store = engine::Application::FindService<Store>()) store->Deliver(productId);
        },
        "Deliver " + productId, kDeliverPriority);
}

}  // namespace platform
