#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"

namespace platform {

enum class StoreProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
ENGINE_ENUM_NAMES(StoreProductType, Consumable, NonConsumable, Subscription)

enum class InitializationFailureReason : int {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
ENGINE_ENUM_NAMES(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseFailureReason : int {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
ENGINE_ENUM_NAMES(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
                  SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

// What the game answers for a delivered purchase: Complete acknowledges it; Pending keeps it, and
// the store delivers it again at the next start.
enum class PurchaseProcessingResult : int { Complete = 0, Pending = 1 };
ENGINE_ENUM_NAMES(PurchaseProcessingResult, Complete, Pending)

// The one store the stand-in plays.
inline constexpr const char* kGooglePlay = "GooglePlay";

// What the game starts the store with: each product's id, type and its id per store.
struct ConfigurationBuilder {
    struct Entry {
        std::string id;
        StoreProductType type = StoreProductType::Consumable;
        std::map<std::string, std::string> storeIds;  // store name -> the id there
    };
    void AddProduct(std::string id, StoreProductType type, std::map<std::string, std::string> storeIds = {});
    std::vector<Entry> products;
};

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    StoreProductType type = StoreProductType::Consumable;
};

// The store listing's texts for a product, in the player's currency.
struct ProductMetadata {
    std::string localizedPriceString;  // "$2.99"
    double localizedPrice = 0;
    std::string isoCurrencyCode;  // "USD"
};

struct StoreProduct {
    ProductDefinition definition;
    // Always there once the store has started; a price it does not know reads empty.
    std::optional<ProductMetadata> metadata;
    bool availableToPurchase = true;
    // Of the purchase being delivered; empty otherwise.
    std::string transactionID;
    bool hasReceipt = false;
    std::string receipt;
};

struct PurchaseEventArgs {
    StoreProduct* purchasedProduct = nullptr;
};

class StoreController;
class StoreExtensions;

// The game's side of the store. Every call comes from the engine's callback queue, main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    // `product` is null when the store had no such product.
    virtual void OnPurchaseFailed(StoreProduct* product, PurchaseFailureReason reason) = 0;
};

}  // namespace platform
