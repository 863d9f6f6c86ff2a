#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/core/utility/singleton.h"
#include "platform/store/store_types.h"

namespace Orvik::Data {
class SerializedProduct;
}

namespace Orvik::Purchasing {

class PurchaseObject;

// The store manager, kept across scene loads: it starts the store with the purchases table, fills
// in the store's prices, starts purchases, and grants what the store delivers.
//
// Each purchase is granted exactly once, on every road (asked for now, restored, or delivered at a
// start): its product's grant, the group products not yet held, the keys and the store's
// transaction id commit together in one write, and only then is the store answered Complete. A
// transaction already in the save grants nothing and is answered Complete; the store delivers what
// was never answered again at its next start. Listening cards and buttons only animate.
class ShopManager : public Singleton<ShopManager>, public platform::StoreListener {
public:
    static constexpr const char* kPublicKeyResource = "StorePublicKey";

    void Setup() override;
    // The per-frame retry: a store that is allowed, not started and not starting is started again
    // while the device is online.
    void Update() override;
    void OnDestroy() override;

    // Unless the store has started or is starting: logs the request and starts it.
    void Initialize();
    // Starts the purchase of one product. False, after an error line and with no event, when it is
    // refused before the store is asked: no store, no loader screen, an unknown or unavailable
    // product. True once the store is asked; the outcome comes as PurchaseSuccessfullyCompleted.
    bool PurchaseProductWithID(const std::string& id);
    // Asks the store to deliver every owned purchase again; the end comes as PurchasesRestored.
    void RestorePurchases();
    // Grants a product at once, without animations: NoAds for the no-ads key, else the product's
    // instant grant. Records nothing.
    void WriteReward(const std::string& id);

    // Store callbacks.
    void OnInitialized(platform::StoreController& controller, platform::StoreExtensions& extensions) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& e) override;
    void OnPurchaseFailed(platform::StoreProduct* product, platform::PurchaseFailureReason reason) override;

    // Receipt validation callbacks of the attribution service: only logged.
    static void OnValidateInAppPurchaseSuccess(const std::string& result);
    static void OnValidateInAppPurchaseFailure(const std::string& error);

    engine::Event<Orvik::Data::SerializedProduct&> OnInitializeProduct;
    // (success, product id): a purchase asked for or restored has ended.
    engine::Event<bool, const std::string&> PurchaseSuccessfullyCompleted;
    engine::Event<bool> PurchasesRestored;

    platform::StoreController* controller = nullptr;
    platform::StoreExtensions* extensions = nullptr;
    std::string pendingProductID;
    bool canBeInitialized = false;
    bool isInitialized = false;
    bool isInitializing = false;
    bool isRestoring = false;

private:
    // The grant of one delivered purchase and its save; false when the save did not take it.
    bool Grant(Orvik::Data::SerializedProduct& product, const std::string& transactionId, bool requested);
    void ReportToAttribution(const platform::StoreProduct& product);
    void ShowLoader(bool show);
};

}  // namespace Orvik::Purchasing

// Compiled once, in shop_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::Purchasing::ShopManager>;
