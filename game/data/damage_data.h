#pragma once

#include "engine/core/enum_names.h"
#include "engine/math/vector.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// One attack's damage: a normal range, a critical range (x minimum, y maximum) and a critical
// chance in percent. Its texts and icons are not used.
class DamageData : public BaseData {
public:
    // Attack ids; stored as numbers.
    enum class ItemID : int {
        PUNCH_0 = 0,
        PUNCH_1 = 1,
        PUNCH_2 = 2,
        PUNCH_3 = 3,
        PUNCH_4 = 4,
        PUNCH_5 = 5,
        TOSS = 6,
        PUNCH_NONE = 99,
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, PUNCH_0, PUNCH_1, PUNCH_2, PUNCH_3, PUNCH_4, PUNCH_5, TOSS, PUNCH_NONE)

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("itemId", itemId);
        f("damage", damage);
        f("criticalDamage", criticalDamage);
        f("criticalChance", criticalChance);
    }
    ItemID Key() const { return itemId; }

    ItemID itemId = ItemID::PUNCH_0;
    engine::Vector2 damage{0, 0};
    engine::Vector2 criticalDamage{0, 0};
    float criticalChance = 0;
};

}  // namespace Orvik::Data
