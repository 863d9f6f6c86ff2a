#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/data/ability_data.h"
#include "game/data/enemies_data.h"
#include "game/data/location_data.h"
#include "game/data/skin_data.h"
#include "game/data/superpower_data.h"
#include "game/tools/polygon_control_item.h"
#include "game/ui/screen.h"

namespace Orvik::Polygon {

// The test range's control screen: five picker rows (ability, superpower, enemy, location, skin)
// whose choices are saved under the POLYGON_ keys as they are stepped, and three switches (an
// invulnerable hero, invulnerable enemies, hard spawns). Set up 0.1 s after the screen starts;
// the saved ability is given to the hero then, and again after every reload of the scene.
class ScreenPolygonControl : public Orvik::UI::Screen {
public:
    // Named as the first five locations.
    enum class AllowedLocations : int {
        LOCATION_1 = 0,
        LOCATION_2 = 1,
        LOCATION_3 = 2,
        LOCATION_4 = 3,
        LOCATION_5 = 4
    };
    ENGINE_ENUM_NAMES_FRIEND(AllowedLocations, LOCATION_1, LOCATION_2, LOCATION_3, LOCATION_4, LOCATION_5)

    static constexpr const char* kAbilityKey = "POLYGON_ABILITY";
    static constexpr const char* kSuperpowerKey = "POLYGON_SUPERPOWER";
    static constexpr const char* kEnemyKey = "POLYGON_ENAMY";
    static constexpr const char* kLocationKey = "POLYGON_LOCATION";
    static constexpr const char* kSkinKey = "POLYGON_SKIN";
    static constexpr const char* kImmortalSelfKey = "POLYGON_I_S";
    static constexpr const char* kImmortalEnemiesKey = "POLYGON_I_E";
    static constexpr const char* kHardKey = "POLYGON_HARD";

    void Reflect(engine::Fields& f);
    Orvik::UI::ScreenType GetScreenType() const override {
        return Orvik::UI::ScreenType::SCREEN_POLYGON_CONTROL;
    }
    void InitializeScreen() override;
    void Start() override;

    // The cached control screen, else the first active one of the scene; null outside the range.
    static ScreenPolygonControl* Instance();

    void Init();
    // The saved location (default: the screen's choice, else LOCATION_1). A name of no location,
    // or of one the locations table lacks, gives LOCATION_1 with an error line naming it.
    static Orvik::Data::LocationData::ItemID GetLocation();
    // The saved ability (default: selectedAbility); "NONE" and a name of no ability give NONE.
    Orvik::Data::AbilityData::ItemID GetAbility() const;
    void TurnActive();

    // A row under container for an enumeration value, or for a name out of a list; each returns
    // the row's apply button.
    template <class E>
    engine::Button* CreateItem(E value, const std::string& key,
                               std::function<void(const std::string&)> onApply, const std::string& title);
    engine::Button* CreateItem(const std::string& value, const std::vector<std::string>& allValues,
                               const std::string& key, std::function<void(const std::string&)> onApply,
                               const std::string& title);

    // Kills every enemy, then places a selectedEnemy at EnamySpawnOffset to the hero's right.
    void SpawnEnamy();
    // The hero holds the chosen ability alone (or none).
    void AddAbility();
    void UpdateSuperpower();
    void UpdateSkin();

    engine::Ref<engine::RectTransform> container;
    Orvik::Data::AbilityData::ItemID selectedAbility = Orvik::Data::AbilityData::ItemID::NONE;
    Orvik::Data::SuperpowerData::ItemID selectedSuperpower = Orvik::Data::SuperpowerData::ItemID::GAUNTLET;
    Orvik::Data::EnemiesData::ItemID selectedEnemy = Orvik::Data::EnemiesData::ItemID::Fighter;
    AllowedLocations selectedLocation = AllowedLocations::LOCATION_1;
    Orvik::Data::SkinData::ItemID selectedSkin = Orvik::Data::SkinData::ItemID::STANDARD;
    float EnamySpawnOffset = 4;  // metres along the world's right axis
    engine::Ref<engine::Toggle> ImmortalEnemies;
    engine::Ref<engine::Toggle> ImmortalSelf;
    engine::Ref<engine::Toggle> IsHardToggle;
    engine::Ref<engine::GameObject> itemTemplate;  // a PolygonControlItem row

    // Whether enemies spawned here are hard; until the next start of the screen.
    static bool IsHard;

private:
    engine::Routine InitLater();
    engine::Routine ReloadLater();
    PolygonControlItem* MakeRow(const std::string& title);

    int rowsMade_ = 0;

    inline static engine::Ref<ScreenPolygonControl> instance;
};

template <class E>
engine::Button* ScreenPolygonControl::CreateItem(E value, const std::string& key,
                                                 std::function<void(const std::string&)> onApply,
                                                 const std::string& title) {
    PolygonControlItem* row = MakeRow(title);
    return row ? row->Setup(value, key, std::move(onApply)) : nullptr;
}

}  // namespace Orvik::Polygon
