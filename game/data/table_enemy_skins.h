#pragma once

#include "game/data/enemy_skin_data.h"
#include "game/data/location_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableEnemySkins : public Table<EnemiesData::ItemID, EnemySkinData> {
public:
    // The skin a newly spawned enemy wears, or null for none: the first band of the kind's record
    // that holds its health (the last band is open upward), then the golden skins in a bonus
    // level, else the hard skins of a hard enemy when there are any, else the current location's
    // override, else the defaults; one of the chosen list drawn with engine::Random. An absent
    // golden or override list falls back to the defaults, an empty one gives no skin. A kind
    // without a record logs and gets no skin. The enemy and the game state supply the arguments
    // once they exist.
    const EnemiesData::SkinData* GetSkin(EnemiesData::ItemID kind, float health, bool isHard, bool isGolden,
                                         LocationData::ItemID currentLocation) const;
};

}  // namespace Orvik::Data
