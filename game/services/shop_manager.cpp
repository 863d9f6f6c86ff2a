/*
 * Runs the in-app store from its start to the saved grant. Update starts the store once it is
 * allowed and online, and OnInitialized copies the store's prices into the purchases table. A
 * purchase or restore is then asked for through the controller or the extensions, and its result
 * comes back through the listener callbacks. ProcessPurchase matches a delivery to the table and
 * the save, lets Grant write it in one batch, and only then reports it, tells the listeners and
 * answers the store. The flags and pendingProductID tie a request to its later callback.
 */
#include "game/services/shop_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "game/data/db.h"
#include "game/data/purchase_object.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/ui/loader_node.h"
#include "game/ui/popup_no_internet.h"
#include "game/ui/ui_manager.h"
#include "platform/analytics/attribution.h"
#include "platform/debug/kill_point.h"
#include "platform/store/store.h"

namespace Orvik::Purchasing {
namespace {

using Orvik::Data::PurchaseKey;
using Orvik::Data::SerializedProduct;
using platform::PurchaseProcessingResult;

// The table product with that store id (the first, as ids are unique), or null.
SerializedProduct* FindProduct(const std::string& id) {
    // Entries without a purchase object are passed over, as there is no id to compare.
    for (SerializedProduct& p : Orvik::Data::DB::Instance()->purchases()->Items())
        if (p.purchase && p.purchase->id == id) return &p;
    return nullptr;
}

SerializedProduct* FindProduct(PurchaseKey key) {
    for (SerializedProduct& p : Orvik::Data::DB::Instance()->purchases()->Items())
        if (p.purchase && p.purchase->key == key) return &p;
    return nullptr;
}

// Only a game scene's interface has the loader; a lookup never makes an interface of its own.
Orvik::UI::UIManager* FindUI() {
    return engine::FindObjectOfType<Orvik::UI::UIManager>();
}

// Null both without an interface and when the interface has no such screen. Purchases and restores
// are refused then, while ShowLoader just does nothing.
Orvik::UI::LoaderNode* FindLoader() {
    Orvik::UI::UIManager* ui = FindUI();
    return ui ? ui->GetScreen<Orvik::UI::LoaderNode>() : nullptr;
}

// May be null, and OnDestroy then has no listener to drop.
platform::Store* FindStore() {
    return engine::Application::FindService<platform::Store>();
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void ShopManager::Setup() {
    engine::DontDestroyOnLoad(gameObject());
}

void ShopManager::Update() {
    // OnInitializeFailed clears isInitializing, so after a failed start this test passes again on
    // the next frame that finds the device online.
    if (canBeInitialized && !isInitialized && !isInitializing &&
        engine::Application::internetReachability != engine::NetworkReachability::NotReachable)
        Initialize();
}

void ShopManager::OnDestroy() {
    // The store was given this object as its listener in Initialize and must not call it once it
    // is gone.
    if (platform::Store* store = FindStore()) store->DropListener(*this);
}

void ShopManager::Initialize() {
    if (isInitialized || isInitializing) return;
    engine::Log::Info("ShopManager: requested initialization");
    // Set before the store is called: if a callback came from inside store.Initialize, setting it
    // afterwards would overwrite the callback's false and block later starts.
    isInitializing = true;
    platform::Store& store = platform::Store::Instance();
    platform::ConfigurationBuilder builder;
    for (SerializedProduct& p : Orvik::Data::DB::Instance()->purchases()->Items()) {
        const std::string& id = p.Id();
        engine::Log::Info("    ShopManager: with product: " + id);
        // The table's type is cast by number, so its values and those of StoreProductType have to
        // stay in step. The same id serves as the product's own id and its Google Play id.
        builder.AddProduct(id, static_cast<platform::StoreProductType>(p.type()),
                           {{platform::kGooglePlay, id}});
        // The asset's price is what the listing shows until the store is told otherwise.
        store.SetListingPrice(id, p.price());
    }
    store.Initialize(*this, builder);
}

void ShopManager::OnInitialized(platform::StoreController& storeController,
                                platform::StoreExtensions& storeExtensions) {
    controller = &storeController;
    extensions = &storeExtensions;
    isInitialized = true;
    isInitializing = false;
    engine::Log::Info("ShopManager: successfully initialized");
    engine::Log::Info("ShopManager: Product list:");
    for (platform::StoreProduct& product : storeController.all()) {
        const std::string& id = product.definition.storeSpecificId;
        engine::Log::Info("    ShopManager: Product: " + id);
        // A product the store lists but the table does not is only logged: it gets no price and no
        // event.
        SerializedProduct* entry = FindProduct(id);
        if (!entry) continue;
        // Without a store price the entry keeps the one it had, and the event below still fires
        // for it.
        if (!product.metadata || product.metadata->localizedPriceString.empty())
            engine::Log::Error("ShopManager: no price for product " + id);
        else
            entry->SetPrice(product.metadata->localizedPriceString);
        OnInitializeProduct.Invoke(*entry);
    }
}

void ShopManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
    isInitialized = false;
    isInitializing = false;
    // Both pointers go together with the flag, since purchases test the controller and restores
    // test the extensions.
    controller = nullptr;
    extensions = nullptr;
    engine::Log::Error("ShopManager: Store initialize failed, reason: " + engine::EnumToString(reason));
}

bool ShopManager::PurchaseProductWithID(const std::string& id) {
    engine::Log::Error("ShopManager: PurchaseProductWithID called");
    if (!isInitialized) {
        engine::Log::Error("ShopManager: EXCEPTION: shop not initialized - will not purchase " + id);
        return false;
    }
    // Checked before the store is asked, because ShowLoader would silently do nothing and the
    // purchase would run with the interface uncovered.
    if (!FindLoader()) {
        engine::Log::Error("ShopManager: EXCEPTION: could not find loader node, will not purchase " + id);
        return false;
    }
    if (!controller) {
        engine::Log::Error("ShopManager: EXCEPTION: no controller!");
        return false;
    }
    platform::StoreProduct* product = controller->WithID(id);
    if (!product) {
        engine::Log::Error("ShopManager: EXCEPTION: no product with id " + id);
        return false;
    }
    if (!product->availableToPurchase) {
        engine::Log::Error("ShopManager: EXCEPTION: product " + id + " is not available for purchase");
        return false;
    }
    // The loader goes up before the store is asked. ProcessPurchase and OnPurchaseFailed take it
    // down, and an answer given inside InitiatePurchase would otherwise come before it was shown
    // and leave it up.
    ShowLoader(true);
    // Never the receipt: it would put the player's purchase tokens into device logs.
    engine::Log::Error("ShopManager: purchasing " + id + " available: " + Flag(product->availableToPurchase) +
                       " type: " + engine::EnumToString(product->definition.type) +
                       " price: " + (product->metadata ? product->metadata->localizedPriceString : "none") +
                       " transaction: " + product->transactionID +
                       " has receipt: " + Flag(product->hasReceipt));
    // Stored before the call for the same reason: ProcessPurchase compares the delivered id with
    // it to tell an asked-for purchase from one left over.
    pendingProductID = id;
    controller->InitiatePurchase(id);
    return true;
}

void ShopManager::RestorePurchases() {
    if (!isInitialized || !extensions) {
        engine::Log::Error("ShopManager: EXCEPTION: shop not initialized - will not restore");
        return;
    }
    if (!FindLoader()) {
        engine::Log::Error("ShopManager: EXCEPTION: could not find loader node - will not restore");
        return;
    }
    // While this is set, ProcessPurchase treats each delivery as requested, whatever its id.
    isRestoring = true;
    engine::Ref<ShopManager> self(this);
    extensions->RestoreTransactions([self](bool success) {
        ShopManager* manager = self.get();
        if (!manager) return;
        // Cleared before the event, so listeners already find the restore ended.
        manager->isRestoring = false;
        engine::Log::Info(std::string("ShopManager: restore ended, success: ") + Flag(success));
        manager->PurchasesRestored.Invoke(success);
    });
}

void ShopManager::WriteReward(const std::string& id) {
    SerializedProduct* entry = FindProduct(id);
    if (!entry) {
        engine::Log::Error("ShopManager: Error: WriteReward failed to find product with id " + id +
                           " in DB.purchases");
        return;
    }
    // The no-ads product is only a flag in the save here; its purchase object's own effect is not
    // run.
    if (entry->Key() == PurchaseKey::NO_ADS)
        Inventory::Instance()->NoAds.SetValue(true);
    else
        entry->purchase->ApplyPurchaseEffectInstant();
}

// The steps go from checks to effects. Deliveries that cannot be identified return Pending before
// the save is touched, a known transaction returns Complete without a grant, and the report and
// the success event wait for the commit.
PurchaseProcessingResult ShopManager::ProcessPurchase(const platform::PurchaseEventArgs& e) {
    // Done first, so that none of the early returns below leaves the loader on screen.
    ShowLoader(false);
    if (!e.purchasedProduct) {
        engine::Log::Error("ShopManager: ProcessPurchase: the purchase has no product");
        return PurchaseProcessingResult::Pending;
    }
    platform::StoreProduct& product = *e.purchasedProduct;
    if (product.definition.storeSpecificId.empty()) {
        engine::Log::Error("ShopManager: ProcessPurchase: the product has no definition");
        return PurchaseProcessingResult::Pending;
    }
    if (!product.metadata) {
        engine::Log::Error("ShopManager: ProcessPurchase: the product has no metadata");
        return PurchaseProcessingResult::Pending;
    }
    const std::string id = product.definition.storeSpecificId;
    engine::Log::Info("ShopManager: just purchased $" + id);
    // With "a" pending, a delivery of "a" is requested and one of "b" is not, unless a restore
    // runs. An unrequested one is granted through the Android restore effect and raises no event.
    const bool requested = id == pendingProductID || isRestoring;
    if (requested) {
        engine::Log::Info("ShopManager: $" + id + " was in pendings");
        pendingProductID.clear();
    } else {
        engine::Log::Info("ShopManager: $" + id + " was NOT in pendings - applying for android");
    }
    SerializedProduct* entry = FindProduct(id);
    if (!entry) {
        // Kept unanswered: a later build that lists the product grants it then.
        engine::Log::Error("ShopManager: Error: ProcessPurchase failed to find product with id " + id +
                           " in DB.purchases");
        return PurchaseProcessingResult::Pending;
    }
    Inventory& save = *Inventory::Instance();
    const std::string& transaction = product.transactionID;
    // An empty transaction id cannot identify a purchase, so it skips this test and goes on to
    // Grant, where the held keys are checked.
    if (!transaction.empty() && Holds(save.purchaseTransactions.Value(), transaction)) {
        engine::Log::Info("ShopManager: $" + id + " " + transaction + " was granted before");
        // A requested purchase still needs its ending, so listeners hear of success although
        // nothing new is granted.
        if (requested) PurchaseSuccessfullyCompleted.Invoke(true, id);
        return PurchaseProcessingResult::Complete;
    }
    if (!Grant(*entry, transaction, requested)) {
        engine::Log::Error("ShopManager: the grant of $" + id +
                           " could not be saved; the store will deliver it again");
        return PurchaseProcessingResult::Pending;
    }
    // A process that ends here has the grant saved but the store unanswered. The next delivery
    // finds the transaction in the save and is answered Complete with no second grant.
    platform::KillPoint("grant-after-commit");
    // A restored purchase is no new sale, so reporting it would count its revenue again.
    if (requested && !isRestoring) ReportToAttribution(product);
    if (requested) PurchaseSuccessfullyCompleted.Invoke(true, id);
    engine::Log::Error("Purchase with id: " + id + " complete");
    return PurchaseProcessingResult::Complete;
}

// The purchase object must exist; ProcessPurchase gets the entry from FindProduct, which returns
// only entries that have one.
bool ShopManager::Grant(SerializedProduct& product, const std::string& transactionId, bool requested) {
    Inventory& save = *Inventory::Instance();
    // Opened before the first Save below, so that keys, effects and transaction id all wait for
    // the one Commit.
    engine::PrefsBatch batch;
    bool noAds = false;
    const auto grant = [&](PurchaseObject& object, bool additional) {
        // Noted before the return below, or a no-ads key that is already held would never reach
        // the flag check after the loop.
        noAds = noAds || object.key == PurchaseKey::NO_ADS;
        // For a bundle whose group is A and B, with A held already, only B is applied.
        if (Holds(save.purchaseKeys.Value(), object.key)) return;
        engine::Log::Info(
            std::string(additional ? "ShopManager: APPLYING ADDITIONAL $" : "ShopManager: APPLYING $") +
            object.id);
        save.purchaseKeys.Value().push_back(object.key);
        save.purchaseKeys.Save();
        // The tables were checked at start; what still fails leaves the rest of the grant standing.
        try {
            if (requested)
                object.ApplyPurchaseEffectInstant();
            else
                object.ApplyPurchaseEffectRestoreAndroid();
        } catch (const engine::Exception& e) {
            engine::Log::Error("ShopManager: the grant of $" + object.id + " failed: " + e.what());
        }
    };
    // The product goes first and its group after it. The second argument changes only the log
    // line.
    grant(*product.purchase, false);
    for (PurchaseKey key : product.purchase->groupPurchases) {
        SerializedProduct* member = FindProduct(key);
        if (member && member->purchase)
            grant(*member->purchase, true);
        else
            engine::Log::Error("ShopManager: group product " + engine::EnumToString(key) + " of $" +
                               product.Id() + " is not in DB.purchases");
    }
    // Also where the key was recorded long ago without the flag.
    if (noAds && !save.NoAds.Value()) save.NoAds.SetValue(true);
    // It belongs to the same batch as the rewards. Saved earlier on its own, a stop in between
    // would lose the purchase; saved later, it would let a second delivery through.
    if (!transactionId.empty()) {
        save.purchaseTransactions.Value().push_back(transactionId);
        save.purchaseTransactions.Save();
    }
    // A process that ends here has committed nothing, so the store's next delivery starts the
    // grant afresh.
    platform::KillPoint("grant-before-commit");
    return batch.Commit();
}

// Reads the metadata without a null test, which holds because ProcessPurchase has turned away
// products without any.
void ShopManager::ReportToAttribution(const platform::StoreProduct& product) {
    const std::string& id = product.definition.storeSpecificId;
    if (engine::Application::isDevelopmentBuild) {
        engine::Log::Info("ShopManager: development build - $" + id + " is not reported to AF");
        return;
    }
    // Invariant: a device whose culture writes "2,99" must still report 2.99.
    const std::string price = engine::FormatNumber(product.metadata->localizedPrice);
    const std::string& currency = product.metadata->isoCurrencyCode;
    // The quantity is 1, so revenue and price are the same number.
    const std::map<std::string, std::string> parameters = {
        {"af_revenue", price},
        {"af_content_type", engine::EnumToString(product.definition.type)},
        {"af_content_id", id},
        {"af_price", price},
        {"af_currency", currency},
        {"af_quantity", "1"},
        {"af_order_id", product.transactionID},
    };
    if (!product.hasReceipt) {
        engine::Log::Error("ShopManager: purchase does not contain receipt! Wll not report to AF");
        return;
    }
    std::string signature, data;
    // The receipt is JSON whose Payload is a string holding more JSON, hence two parses. The inner
    // "json" field stays as text, since the signature covers its exact characters. A syntax error,
    // a missing field or a wrong type all end in the one catch, so half a pair is never sent.
    try {
        const nlohmann::json receipt = nlohmann::json::parse(product.receipt);
        const nlohmann::json payload = nlohmann::json::parse(receipt.at("Payload").get<std::string>());
        signature = payload.at("signature").get<std::string>();
        data = payload.at("json").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Error("ShopManager: the receipt of $" + id + " is malformed - will not report to AF");
        return;
    }
    // A missing resource becomes an empty key and is refused below. Line ends and spaces are cut
    // from the end only: "KEY\r\n" becomes "KEY".
    std::string key = engine::Resources::LoadText(kPublicKeyResource).value_or("");
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    if (key.empty()) {
        engine::Log::Error(std::string("ShopManager: no resources/") + kPublicKeyResource +
                           ".txt - will not report to AF");
        return;
    }
    // The callbacks are static, so a late answer needs no living ShopManager.
    platform::Attribution::Instance().ValidateAndSendInAppPurchase(
        key, signature, data, price, currency, parameters, &ShopManager::OnValidateInAppPurchaseSuccess,
        &ShopManager::OnValidateInAppPurchaseFailure);
}

void ShopManager::OnValidateInAppPurchaseSuccess(const std::string& result) {
    engine::Log::Error("ShopManager: purchase validation success: " + result);
}

void ShopManager::OnValidateInAppPurchaseFailure(const std::string& error) {
    engine::Log::Error("ShopManager: purchase validation failure: " + error);
}

void ShopManager::OnPurchaseFailed(platform::StoreProduct* product, platform::PurchaseFailureReason reason) {
    ShowLoader(false);
    // The Unknown reason alone opens the no-internet popup; the others are only logged and passed
    // on to the listeners.
    if (reason == platform::PurchaseFailureReason::Unknown)
        if (Orvik::UI::UIManager* ui = FindUI()) ui->ShowPopup<Orvik::UI::PopupNoInternet>();
    if (product && !product->definition.storeSpecificId.empty()) {
        const std::string& id = product->definition.storeSpecificId;
        engine::Log::Error("ShopManager: purchase of " + id +
                           " failed, reason: " + engine::EnumToString(reason));
        PurchaseSuccessfullyCompleted.Invoke(false, id);
        return;
    }
    engine::Log::Error("ShopManager: purchase of " + pendingProductID +
                       " failed, reason: " + engine::EnumToString(reason));
    engine::Log::Error("ShopManager: the failed purchase names no product or definition");
}

void ShopManager::ShowLoader(bool show) {
    Orvik::UI::LoaderNode* loader = FindLoader();
    // Store callbacks can arrive in a scene without the interface, and the purchase has to be
    // handled there too.
    if (!loader) return;
    if (show)
        loader->ShowInstant();
    else
        loader->HideInstant();
}

}  // namespace Orvik::Purchasing

// The header declares this instantiation extern, so units that use the singleton rely on this line
// for its code; without it they would not link.
template class Singleton<Orvik::Purchasing::ShopManager>;
