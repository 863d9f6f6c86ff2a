#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/data/purchase_object.h"

namespace Orvik::Data {

// A catalogue entry wrapping one purchase object, keyed by that object's key.
class SerializedProduct {
public:
    void Reflect(engine::Fields& f) { f("purchase", purchase); }

    // Throws engine::Exception when the entry holds no purchase object.
    PurchaseKey Key() const { return Purchase().key; }
    const std::string& Id() const { return Purchase().id; }
    Orvik::Purchasing::ProductType type() const { return Purchase().type; }
    const std::string& price() const { return Purchase().price; }
    void SetPrice(std::string value) { Purchase().price = std::move(value); }

    engine::Ref<Orvik::Purchasing::PurchaseObject> purchase;

private:
    Orvik::Purchasing::PurchaseObject& Purchase() const;
};

}  // namespace Orvik::Data
