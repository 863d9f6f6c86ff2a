#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "game/data/level_script.h"

namespace Orvik::Data {

class TableEnemies;
class TableLocations;

// Every level in play order. The completion level indexes it through GetLevel, which starts
// again from the top after the last script. The spreadsheet import's settings join with it.
class TableProgression : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("tableUrl", tableUrl);
        f("sheetsIDs", sheetsIDs);
        f("levels", levels);
    }

    // The script to play when `level` levels have been completed: level mod count (truncating),
    // negatives giving the first. Throws on an empty table.
    LevelScript& GetLevel(int level);

    // The game-plus cycle of a completion level: level / count in whole numbers, 0 on the first
    // pass (the game state's GamePlus). Throws on an empty table.
    int GamePlus(int level) const;

    // levelIndex + 1 of the first script of that type. Throws when there is none.
    int FirstLevelNumberOf(LevelType type) const;

    // Links every wave and command to its owner, then checks each level against the locations
    // table: a Bonus level with a bonus container needs a record for the container's location,
    // every other level (a Bonus one without a container too) a valid list position; with the
    // enemies table, every spawn command needs lists of equal length and a record for each kind
    // it names. Throws naming the level (and the wave) and the file.
    void Prepare(TableLocations& locations, const TableEnemies* enemies = nullptr);

    // Where the level import (game/data/level_sheet_import.h) found the sheets: the spreadsheet
    // document's address, empty when they were read from files, and the sheet ids in location order.
    std::string tableUrl;
    std::vector<std::string> sheetsIDs;
    std::vector<LevelScript> levels;
};

}  // namespace Orvik::Data
