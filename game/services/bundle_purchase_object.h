#pragma once

#include <string>
#include <vector>

#include "game/data/ability_data.h"
#include "game/data/skin_data.h"
#include "game/data/superpower_data.h"
#include "game/services/purchase_object.h"

namespace Orvik::Purchasing {

// An amount granted and the text a card shows for it.
struct DescValue {
    std::string description;
    int value = 0;
    void Reflect(engine::Fields& f) {
        f("description", description);
        f("value", value);
    }
};

// A product that grants coins, tokens, skins, abilities and a superpower.
class BundlePurchaseObject : public PurchaseObject {
public:
    void Reflect(engine::Fields& f) {
        PurchaseObject::Reflect(f);
        f("coins", coins);
        f("tokens", tokens);
        f("skins", skins);
        f("abilities", abilities);
        f("superPower", superPower);
    }

    DescValue coins;
    DescValue tokens;
    std::vector<Orvik::Data::SkinData::ItemID> skins;  // the first is selected on purchase
    std::vector<Orvik::Data::AbilityData::ItemID> abilities;
    Orvik::Data::SuperpowerData::ItemID superPower = Orvik::Data::SuperpowerData::ItemID::NONE;
};

// The starter pack: a bundle with two offer windows.
class StarterPackPurchaseObject : public BundlePurchaseObject {
public:
    void Reflect(engine::Fields& f) {
        BundlePurchaseObject::Reflect(f);
        f("lifeTime", lifeTime);
        f("lastChanceTime", lastChanceTime);
    }

    float lifeTime = 0;        // minutes of the first window
    float lastChanceTime = 0;  // minutes of the last-chance window
};

}  // namespace Orvik::Purchasing
