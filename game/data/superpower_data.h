#pragma once

#include <string>

#include "engine/core/enum_names.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// A superpower of the superpowers table; its `so` is the superpower's ability asset.
class SuperpowerData : public BaseData {
public:
    enum class ItemID : int {
        DEBRIS = 1,
        GAUNTLET = 2,
        LASER_EYES = 3,
        DEEP_FREEZE = 4,
        TORNADO = 5,
        TSUNAMI = 8,
        SPACE_DUNK = 10,
        BLINK = 24,
        VIP_HAND_OF_GOD = 400,
        VIP_DEEP_FREEZE = 401,
        VIP_TORNADO = 402,
        NONE = 777,
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, DEBRIS, GAUNTLET, LASER_EYES, DEEP_FREEZE, TORNADO, TSUNAMI, SPACE_DUNK,
                             BLINK, VIP_HAND_OF_GOD, VIP_DEEP_FREEZE, VIP_TORNADO, NONE)

    // One step of the superpower unlock path.
    struct SuperpowerProgression {
        int level = 0;        // the completion level at which the step unlocks
        bool random = false;  // gives a random superpower instead of itemID
        ItemID itemID = ItemID::NONE;
        bool openedForAds = false;  // taken by watching a rewarded video, else given at once
        void Reflect(engine::Fields& f) {
            f("level", level);
            f("random", random);
            f("itemID", itemID);
            f("openedForAds", openedForAds);
        }
    };

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("itemId", itemId);
        f("inappPurchase", inappPurchase);
        f("unlockPreview", unlockPreview);
        f("inventoryPreview", inventoryPreview);
    }
    ItemID Key() const { return itemId; }

    ItemID itemId = ItemID::NONE;
    // Sold in the shop: never given at random, left out of the free layout.
    bool inappPurchase = false;
    std::string unlockPreview;
    std::string inventoryPreview;
};

}  // namespace Orvik::Data
