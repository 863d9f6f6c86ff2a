#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/data/purchase_key.h"

namespace Orvik::Data {
class SerializedProduct;
}

namespace Orvik::Purchasing {

// A buy button for one product (no-ads by default): it shows the product's price as the store
// reports it and starts the purchase on a tap. The store manager grants; the button only asks.
class NoAdsBuyButton : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    void OnEnable() override;
    void OnDisable() override;

    void OnInitializeProduct(Orvik::Data::SerializedProduct& product);
    void SetProductPrice(const std::string& price);
    void Purchase();
    void PurchaseCompleted(bool success, const std::string& id);

    Orvik::Data::PurchaseKey key = Orvik::Data::PurchaseKey::NO_ADS;
    bool hasPrice = true;
    engine::Ref<engine::Text> priceLabel;

private:
    // The table's product for key, or null when it has none.
    Orvik::Data::SerializedProduct* Product() const;

    uint64_t click_ = 0;
    engine::Subscription initialized_;
    engine::Subscription restored_;
    engine::Subscription completed_;
};

}  // namespace Orvik::Purchasing
