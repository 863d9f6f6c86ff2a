#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/data/ability_data.h"
#include "game/data/base_data.h"
#include "game/data/fx_type.h"

namespace Orvik::Data {

// A location: its street, landing points, fog, tints and celebrations. Its `so` is the level
// graph the game state starts.
class LocationData : public BaseData {
public:
    enum class ItemID : int {
        LOCATION_1 = 0,
        LOCATION_2 = 1,
        LOCATION_3 = 2,
        LOCATION_4 = 3,
        LOCATION_5 = 4,
        BONUS_LOCATION_0 = 5,
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, LOCATION_1, LOCATION_2, LOCATION_3, LOCATION_4, LOCATION_5,
                             BONUS_LOCATION_0)

    // An effect at a screen edge when the player first arrives here.
    struct CelebrationVfx {
        Orvik::FX::FXType vfxType = Orvik::FX::FXType::None;
        engine::Vector3 offset{0, 0, 0};    // from the screen edge; z adds to the depth
        engine::Vector3 rotation{0, 0, 0};  // Euler degrees
        void Reflect(engine::Fields& f) {
            f("vfxType", vfxType);
            f("offset", offset);
            f("rotation", rotation);
        }
    };

    struct BonusForCompletion {
        int value = 0;
        std::string displayValue;
        void Reflect(engine::Fields& f) {
            f("value", value);
            f("displayValue", displayValue);
        }
    };

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("itemId", itemId);
        f("world", world);
        f("positionsCharacter", positionsCharacter);
        f("announcer", announcer);
        f("leftCelebrationVfx", leftCelebrationVfx);
        f("rightCelebrationVfx", rightCelebrationVfx);
        f("celebrationVfxTime", celebrationVfxTime);
        f("normalTint", normalTint);
        f("darkenedTint", darkenedTint);
        f("fog", fog);
        f("forStart", forStart);
        f("fogEnd", fogEnd);
        f("abilityPool", abilityPool);
        f("videoClip", videoClip);
        f("bonusForCompletion", bonusForCompletion);
        f("availableCSEnemies", availableCSEnemies);
        f("thirdArcadeMultiplier", thirdArcadeMultiplier);
    }
    ItemID Key() const { return itemId; }

    ItemID itemId = ItemID::LOCATION_1;
    // The street, loaded when a level first plays here.
    engine::AssetRef<engine::GameObject> world;
    // Where the hero lands at level start; the level launch picks one by the saved counter.
    std::vector<float> positionsCharacter{5, 10, 20, 40};
    engine::Ref<engine::GameObject> announcer;
    CelebrationVfx leftCelebrationVfx;
    CelebrationVfx rightCelebrationVfx;
    float celebrationVfxTime = 0;
    engine::Color normalTint = engine::Color::white;
    engine::Color darkenedTint = engine::Color::white;
    engine::Color fog = engine::Color::white;  // linear fog
    float forStart = -1;
    float fogEnd = 10;
    std::vector<AbilityData::ItemID> abilityPool;
    std::string videoClip;
    BonusForCompletion bonusForCompletion{10000, "10K"};
    // Stored; no operation reads it. Enemy kinds by number (the enemies table's ids).
    std::vector<int> availableCSEnemies;
    float thirdArcadeMultiplier = 1.5f;
};

}  // namespace Orvik::Data
