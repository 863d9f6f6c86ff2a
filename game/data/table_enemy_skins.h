#pragma once

#include <map>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "game/data/enemy_skin_data.h"
#include "game/data/location_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

// One kind's record of the enemy skins table in a file of its own, so that a level reads the skins
// of the kinds it spawns and no others.
class EnemySkinFile : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) { record.Reflect(f); }
    EnemySkinData record;
};

class TableEnemySkins : public Table<EnemiesData::ItemID, EnemySkinData> {
public:
    void Reflect(engine::Fields& f);

    // The skin a newly spawned enemy wears, or null for none: the first band of the kind's record
    // that holds its health (the last band is open upward), then the golden skins in a bonus
    // level, else the hard skins of a hard enemy when there are any, else the current location's
    // override, else the defaults; one of the chosen list drawn with engine::Random. An absent
    // golden or override list falls back to the defaults, an empty one gives no skin. A kind
    // without a record logs and gets no skin. The enemy and the game state supply the arguments
    // once they exist.
    const EnemiesData::SkinData* GetSkin(EnemiesData::ItemID kind, float health, bool isHard, bool isGolden,
                                         LocationData::ItemID currentLocation) const;
    // The kind's record, from `items` or else from its file; throws engine::Exception naming the
    // table and the kind when neither holds it, and the file's fault when its file is broken.
    EnemySkinData& GetItem(EnemiesData::ItemID kind);

    // Records in files of their own, each read at the first lookup of its kind; a kind in `items`
    // is taken from there.
    std::map<EnemiesData::ItemID, engine::AssetRef<EnemySkinFile>> files;

private:
    EnemySkinData* Find(EnemiesData::ItemID kind) const;
};

}  // namespace Orvik::Data
