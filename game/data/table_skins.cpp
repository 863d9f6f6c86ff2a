/*
 * Maps rarities to unlock effects and coloured labels, finds the lowest skin unlock level and
 * turns skin ids into names. A rarity it does not know is treated in two ways: the effect lookup
 * logs and falls back, while the label lookup throws.
 */
#include "game/data/table_skins.h"

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "game/data/db.h"

namespace Orvik::Data {

Orvik::FX::FXType TableSkins::GetAppropriateRarityVfx(const SkinData& data) {
    using Orvik::FX::FXType;
    // There is no default case, so a compiler can warn when a new rarity lacks one; other values
    // drop through to the log call.
    switch (data.rarity) {
        case SkinRarityData::Rarity::COMMON:
            return FXType::SkinRegular;
        case SkinRarityData::Rarity::RARE:
            return FXType::SkinRare;
        case SkinRarityData::Rarity::EPIC:
            return FXType::SkinLegendary;
        case SkinRarityData::Rarity::VIP:
            return FXType::SkinVIP;
    }
    engine::Log::Error(engine::Format("Unknown skin rarity {0}", data.rarity));
    return FXType::None;
}

int TableSkins::GetFirstSkinUnlockLevel() {
    // 0 also means nothing found yet, so the first positive level is taken as it comes: 0, 7, 4
    // gives 7 and then 4. Without a skins table it stays 0.
    int first = 0;
    if (TableSkins* skins = DB::Instance()->skins())
        for (const SkinData& skin : skins->Items())
            if (skin.levelToUnlock > 0 && (first == 0 || skin.levelToUnlock < first))
                first = skin.levelToUnlock;
    return first;
}

std::string TableSkins::GetSkinRarityString(SkinRarityData::Rarity rarity) {
    auto it = _skinRarities.find(rarity);
    if (it == _skinRarities.end())
        throw engine::Exception(engine::Format("TableSkins: no rarity entry for {0}", rarity));
    const SkinRarityData& data = it->second;
    // The colour call supplies only the digits, so the # is written here.
    return "<color=#" + engine::ToHtmlStringRGB(data.rarityStringColor) + "> " +
           engine::Localisation::GetTranslation(data.rarityString) + " </color>";
}

std::vector<std::string> TableSkins::SkinsNamesForIDs(const std::vector<SkinData::ItemID>& ids) {
    std::vector<std::string> names;
    names.reserve(ids.size());
    for (SkinData::ItemID id : ids) names.push_back(engine::EnumToString(id));
    return names;
}

}  // namespace Orvik::Data
