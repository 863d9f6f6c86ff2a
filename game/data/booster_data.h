#pragma once

#include <vector>

#include "engine/core/enum_names.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// A pre-level booster: its value per booster level.
class BoosterData : public BaseData {
public:
    enum class ItemID : int {
        DAMAGE_ENEMIES = 0,
        SUPERPOWER_FILL = 10,
        REWARD = 20,
        SHIELD = 30,
        ABILITY = 40,
        NONE = 1000
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, DAMAGE_ENEMIES, SUPERPOWER_FILL, REWARD, SHIELD, ABILITY, NONE)

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("itemId", itemId);
        f("progression", progression);
        f("fakeProgression", fakeProgression);
    }
    ItemID Key() const { return itemId; }

    // Levels 0 to 3: level 0 is the level every booster goes back to around a level, worth
    // nothing; the booster screen saves 1 to 3.
    static constexpr int LevelCount = 4;

    ItemID itemId = ItemID::NONE;
    std::vector<float> progression;
    // What the booster screen shows on its cards.
    std::vector<float> fakeProgression;
};

}  // namespace Orvik::Data
