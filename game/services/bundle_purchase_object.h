#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/ability_data.h"
#include "game/data/purchase_object.h"
#include "game/data/skin_data.h"
#include "game/data/superpower_data.h"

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
//
// The store manager grants it (ApplyPurchaseEffectInstant for a purchase asked for or restored,
// ApplyPurchaseEffectRestoreAndroid for one the store delivers unasked); the card that sold it
// then calls ApplyPurchaseEffect, which only flies the coins and tokens already credited.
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

    // Flies the bundle's coins and tokens from coinsRoot and tokensRoot to their counters; they
    // credit nothing (the grant has credited them).
    void ApplyPurchaseEffect() override;
    // Coins and tokens added at once, then the common grant.
    void ApplyPurchaseEffectInstant() override;
    // Coins, tokens and everything owned; nothing selected, no tutorial consulted, no screen
    // refreshed.
    void ApplyPurchaseEffectRestoreAndroid() override;
    // Skins (the first selected and put on), abilities and the superpower, selected once their
    // tutorial stage is done.
    void ApplyPurchaseEffectCommon();

    BundlePurchaseObject* AsBundle() override { return this; }
    // A skin, ability or superpower that its table lacks.
    std::string ContentsFault(const Orvik::Data::TableSkins* skins,
                              const Orvik::Data::TableAbilities* abilities,
                              const Orvik::Data::TableSuperpowers* superpowers) const override;

    DescValue coins;
    DescValue tokens;
    std::vector<Orvik::Data::SkinData::ItemID> skins;  // the first is selected on purchase
    std::vector<Orvik::Data::AbilityData::ItemID> abilities;
    Orvik::Data::SuperpowerData::ItemID superPower = Orvik::Data::SuperpowerData::ItemID::NONE;
    // Set by the card before ApplyPurchaseEffect.
    engine::Ref<engine::GameObject> coinsRoot;
    engine::Ref<engine::GameObject> tokensRoot;
    bool purchasedFromLab = false;

private:
    void AddCurrencies();
};

// The starter pack: a bundle with two offer windows.
class StarterPackPurchaseObject : public BundlePurchaseObject {
public:
    void Reflect(engine::Fields& f) {
        BundlePurchaseObject::Reflect(f);
        f("lifeTime", lifeTime);
        f("lastChanceTime", lastChanceTime);
    }

    // Seconds left in the offer's current window: the first until it ends, then the last chance,
    // unless the game was last started before the first ended.
    int64_t GetRemainingTime() const;
    StarterPackPurchaseObject* AsStarterPack() override { return this; }
    float OfferLifeTime() const override { return lifeTime; }

    float lifeTime = 0;        // minutes of the first window
    float lastChanceTime = 0;  // minutes of the last-chance window
};

}  // namespace Orvik::Purchasing
