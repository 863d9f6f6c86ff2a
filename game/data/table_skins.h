#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/fx_type.h"
#include "game/data/skin_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableSkins : public Table<SkinData::ItemID, SkinData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("tableUrl", tableUrl);
        f("sheetId", sheetId);
        f("assetsPath", assetsPath);
        f("_skinRarities", _skinRarities);
    }

    // The effect played when a skin is unlocked; logs "Unknown skin rarity {0}" and gives None
    // for a rarity without one.
    static Orvik::FX::FXType GetAppropriateRarityVfx(const SkinData& data);
    // The lowest positive unlock level among the records of the current skins table (DB.skins);
    // 0 when none has one.
    static int GetFirstSkinUnlockLevel();
    // "<color=#RRGGBB> " + the translated rarity name + " </color>". Throws for a rarity without
    // an entry.
    std::string GetSkinRarityString(SkinRarityData::Rarity rarity);
    // The ids' enumeration names.
    static std::vector<std::string> SkinsNamesForIDs(const std::vector<SkinData::ItemID>& ids);

    // The rarity tabs of the skins screen, one per rarity.
    std::map<SkinRarityData::Rarity, SkinRarityData> _skinRarities;

private:
    // Settings of an editor-side import the game does not contain.
    std::string tableUrl;
    std::string sheetId;
    std::string assetsPath;
};

}  // namespace Orvik::Data
