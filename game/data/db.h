#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/ref.h"
#include "game/core/utility/resources_singleton.h"
#include "game/data/enemy_spot_jump_settings.h"
#include "game/data/shared_game_data.h"
#include "game/data/spot_jump_settings.h"
#include "game/data/super_punch_meter_settings.h"
#include "game/data/table_abilities.h"
#include "game/data/table_boosters.h"
#include "game/data/table_damage.h"
#include "game/data/table_enemies.h"
#include "game/data/table_enemy_skins.h"
#include "game/data/table_energy.h"
#include "game/data/table_equipment.h"
#include "game/data/table_game_plus.h"
#include "game/data/table_laboratory.h"
#include "game/data/table_locations.h"
#include "game/data/table_progression.h"
#include "game/data/table_purchases.h"
#include "game/data/table_quests.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"
#include "game/data/table_talents.h"

namespace Orvik::Data {

// The root of all data tables, packaged at resources/Services/[DB]. It holds A/B groups of table
// references; every getter returns the current group's table, or group 0's where the current
// group leaves it empty, so group 0 holds the whole default set and the others only what differs.
//
// A Group or damageIndex outside its array (a stored or remote value) is logged once and read as
// group 0 (damage entry 0) instead of breaking every table read.
class DB : public Orvik::ResourcesSingleton<DB> {
public:
    // The levels of a levelled ability asset, or -1 for one without levels: the load refuses a
    // table naming a levelled one with none. The abilities set it when they register their types,
    // as this layer does not see them.
    static inline int (*abilityLevelCount)(const engine::DataAsset& ability) = nullptr;

    // One set of table references; any may be empty. Each table loads when it is first read:
    // what a start never reads (the enemies' skins, the quests) waits for its first use.
    struct ABGroup {
        std::vector<engine::AssetRef<TableDamage>> damages;  // by punch state
        engine::AssetRef<TableAbilities> abilities;
        engine::AssetRef<TableSuperpowers> superpowers;
        engine::AssetRef<TableEquipment> equipment;
        engine::AssetRef<TableTalents> talents;
        engine::AssetRef<TableLocations> locations;
        engine::AssetRef<TableEnergy> energy;
        engine::AssetRef<TableEnemies> enemies;
        engine::AssetRef<TableEnemySkins> enemySkins;
        engine::AssetRef<TableSkins> skins;
        engine::AssetRef<TableGamePlus> gamePlus;
        engine::AssetRef<TablePurchases> purchases;
        engine::AssetRef<TableBoosters> boosters;
        engine::AssetRef<SharedGameData> sharedGameData;
        engine::AssetRef<TableProgression> progression;
        engine::AssetRef<SuperPunchMeterSettings> superPunchMeterSettings;
        engine::AssetRef<SpotJumpSettings> characterSpotJumpSettings;
        engine::AssetRef<EnemySpotJumpSettings> enemySpotJumpSettings;
        engine::AssetRef<TableLaboratory> laboratory;
        engine::AssetRef<TableQuests> quests;

        void Reflect(engine::Fields& f);
    };

    void Reflect(engine::Fields& f) {
        f("Group", Group);
        f("damageIndex", damageIndex);
        f("A_B_Groups", A_B_Groups);
        f.Method("SaveGroup", &DB::SaveGroup);
        if (engine::ReadContext* ctx = f.reading()) CheckTalents(*ctx);
    }

    TableAbilities* abilities() { return Pick(&ABGroup::abilities); }
    TableSuperpowers* superpowers() { return Pick(&ABGroup::superpowers); }
    TableEquipment* equipment() { return Pick(&ABGroup::equipment); }
    TableTalents* talents() { return Pick(&ABGroup::talents); }
    TableLocations* locations() { return Pick(&ABGroup::locations); }
    TableEnergy* energy() { return Pick(&ABGroup::energy); }
    TableEnemies* enemies() { return Pick(&ABGroup::enemies); }
    TableEnemySkins* enemySkins() { return Pick(&ABGroup::enemySkins); }
    TableSkins* skins() { return Pick(&ABGroup::skins); }
    TableGamePlus* gamePlus() { return Pick(&ABGroup::gamePlus); }
    TablePurchases* purchases() { return Pick(&ABGroup::purchases); }
    TableBoosters* boosters() { return Pick(&ABGroup::boosters); }
    SharedGameData* sharedGameData() { return Pick(&ABGroup::sharedGameData); }
    TableProgression* progression() { return Pick(&ABGroup::progression); }
    SuperPunchMeterSettings* superPunchMeterSettings() { return Pick(&ABGroup::superPunchMeterSettings); }
    SpotJumpSettings* characterSpotJumpSettings() { return Pick(&ABGroup::characterSpotJumpSettings); }
    EnemySpotJumpSettings* enemySpotJumpSettings() { return Pick(&ABGroup::enemySpotJumpSettings); }
    TableLaboratory* laboratory() { return Pick(&ABGroup::laboratory); }
    TableQuests* quests() { return Pick(&ABGroup::quests); }
    // The damage table of the current punch state (damageIndex).
    TableDamage* damage();

    // The current group (group 0 when Group is outside the groups). Throws when there are none.
    ABGroup& GetGroup();

    // Keeps the root across scene loads, then checks the data every group reads: group 0 holds
    // every table, and each group's level table fits its locations. Broken data throws naming
    // the table or level, and the root is dropped so the next Instance tries again.
    void Setup() override;
    // Editor operation: writes Group to the saved integer "AB_GROUP".
    void SaveGroup();

    int Group = 1;
    // The hero's punch state (0 None, 1 Weapon, 2 Berserk): which damage table `damage` returns.
    int damageIndex = 0;
    std::vector<ABGroup> A_B_Groups;
    // The edition switch; nothing sets it.
    bool ChineseVersion = false;

private:
    // Refuses a group whose talents (with the game-plus table the group reads) cannot be played
    // through, naming the talents file and the talent.
    void CheckTalents(engine::ReadContext& ctx);

    template <class T>
    T* Pick(engine::AssetRef<T> ABGroup::*table) {
        int group = GroupIndex();
        if (group < 0) return nullptr;
        if (T* own = (A_B_Groups[group].*table).get()) return own;
        return (A_B_Groups[0].*table).get();
    }
    // The group to read, -1 when there is none; logs a Group outside the groups once.
    int GroupIndex();
    void Check();

    int loggedGroup_ = -1;
    int loggedDamageIndex_ = -1;
};

}  // namespace Orvik::Data

// Compiled once, in db.cpp, not again in every unit that asks for the service.
extern template class Orvik::ResourcesSingleton<Orvik::Data::DB>;
