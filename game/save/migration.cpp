/*
 * Upgrades an older save by editing the values the Inventory holds and storing each one again
 * under its own key. Step makes the single change that belongs to the version it is given, so a
 * save several versions behind needs one call per version, in ascending order. Lists are edited in
 * place through Value() and reach the store only with the Save() that follows, while single values
 * go through SetValue, which stores at once.
 */
#include "game/save/migration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "game/data/db.h"
#include "game/save/inventory.h"

using AbilityID = Orvik::Data::AbilityData::ItemID;
using Orvik::Data::PurchaseKey;

void Migration::Step(Inventory& inventory, int fromVersion) {
    switch (fromVersion) {
        case 0:
            From_0_to_1(inventory);
            break;
        case 1:
            From_1_to_2(inventory);
            break;
        case 2:
            From_2_to_3(inventory);
            break;
        case 3:
            From_3_to_4(inventory);
            break;
        default:
            break;
    }
}

void Migration::From_0_to_1(Inventory& inventory) {
    engine::Log::Info("Migration: upgrading 0->1");
    // Removes every occurrence, so a list that held the drone twice ends up without it.
    std::erase(inventory.abilities.Value(), AbilityID::ATTACK_DRONE);
    inventory.abilities.Save();
    std::erase(inventory.abilitiesStash.Value(), AbilityID::ATTACK_DRONE);
    inventory.abilitiesStash.Save();
    if (inventory.selectedAbility.Value() == AbilityID::ATTACK_DRONE)
        inventory.selectedAbility.SetValue(AbilityID::NONE);
    // The player has seen the drone go: mark its last usage entry, if any, as looked at.
    if (auto& used = inventory.usedAbilities.Value()) {
        // Searches from the back, so the newest drone entry is marked and older ones keep their
        // state.
        auto last = std::find_if(used->rbegin(), used->rend(), [](const Inventory::AbilityUsageStatus& s) {
            return s.id == AbilityID::ATTACK_DRONE;
        });
        if (last != used->rend()) last->used = true;
    }
    inventory.usedAbilities.Save();
}

void Migration::From_1_to_2(Inventory& inventory) {
    engine::Log::Info("Migration: upgrading 1->2");
    auto& keys = inventory.purchaseKeys.Value();
    // The search keeps the product from being listed twice when the purchase was already recorded
    // or the step runs again.
    if (inventory.NoAds.Value() && std::find(keys.begin(), keys.end(), PurchaseKey::NO_ADS) == keys.end()) {
        keys.push_back(PurchaseKey::NO_ADS);
        inventory.purchaseKeys.Save();
    }
}

void Migration::From_2_to_3(Inventory& inventory) {
    engine::Log::Info("Migration: upgrading 2->3");
    // Zero means the offer has not started, and there is then nothing to move. The table lookup
    // comes before the first write, so a throw here leaves both times as they were.
    if (inventory.starterPackStartedTime.Value() > 0) {
        auto* pack = Orvik::Data::DB::Instance()->purchases()->GetPurchaseObject(PurchaseKey::STARTER_PACK);
        if (!pack || !pack->AsStarterPack())
            throw engine::Exception("Migration: the purchases table has no starter pack under STARTER_PACK");
        // Minutes of the offer window, truncated, against the 30 days the old builds counted.
        const int64_t lifeMinutes = static_cast<int64_t>(std::trunc(pack->OfferLifeTime()));
        // With a lifetime of 1440 minutes the shift is 86400 - 2592000 = -2505600 seconds, 29 days
        // back; 43200 minutes give no shift. The result is stored, so a second run would shift it
        // again.
        inventory.starterPackStartedTime.SetValue(inventory.starterPackStartedTime.Value() +
                                                  lifeMinutes * 60 - 2592000);
    }
    if (inventory.starterPackLastChanceTime.Value() > 0) inventory.starterPackLastChanceTime.SetValue(0);
}

void Migration::From_3_to_4(Inventory&) {
    engine::Log::Info("Migration: upgrading 3->4");
}
