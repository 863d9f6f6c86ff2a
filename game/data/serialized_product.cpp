/*
 * Resolves the purchase reference behind the entry's accessors, throwing on an empty one so that
 * none of them dereferences null.
 */
#include "game/data/serialized_product.h"

#include "engine/core/exception.h"

namespace Orvik::Data {

Orvik::Purchasing::PurchaseObject& SerializedProduct::Purchase() const {
    Orvik::Purchasing::PurchaseObject* object = purchase.get();
    if (!object) throw engine::Exception("SerializedProduct: no purchase object");
    return *object;
}

}  // namespace Orvik::Data
