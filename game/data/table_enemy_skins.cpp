/*
 * Finds the skin record of an enemy kind and draws one skin from it. Find serves both GetItem and
 * GetSkin: it looks in `items` first and then in the per-kind files, but GetItem throws when
 * nothing is found while GetSkin logs and returns null.
 */
#include "game/data/table_enemy_skins.h"

#include <string>
#include <vector>

#include "engine/assets/field_context.h"
#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/random.h"

namespace Orvik::Data {

void TableEnemySkins::Reflect(engine::Fields& f) {
    Table::Reflect(f);
    f("files", files);
    // The kind can be compared only once a file is loaded, so the check is attached to each
    // reference. It copies the name of the file being read and builds a new context from it to
    // report a mismatch.
    if (engine::ReadContext* ctx = f.reading())
        for (auto& [kind, file] : files)
            file.OnLoad([kind = kind, name = ctx->file()](EnemySkinFile& loaded) {
                if (loaded.record.itemID != kind)
                    engine::ReadContext(name).FailAt(
                        "files." + engine::EnumToString(kind),
                        engine::Format("the file holds the skins of {0}", loaded.record.itemID));
            });
}

EnemySkinData* TableEnemySkins::Find(EnemiesData::ItemID kind) const {
    for (const EnemySkinData& item : items)
        if (item.itemID == kind) return const_cast<EnemySkinData*>(&item);
    auto it = files.find(kind);
    if (it == files.end()) return nullptr;
    EnemySkinFile* file = it->second.get();
    return file ? &file->record : nullptr;
}

EnemySkinData& TableEnemySkins::GetItem(EnemiesData::ItemID kind) {
    if (EnemySkinData* record = Find(kind)) return *record;
    return Table::GetItem(kind);  // throws, naming the table and the kind
}

const EnemiesData::SkinData* TableEnemySkins::GetSkin(EnemiesData::ItemID kind, float health, bool isHard,
                                                      bool isGolden,
                                                      LocationData::ItemID currentLocation) const {
    const EnemySkinData* record = Find(kind);
    if (!record) {
        engine::Log::Error(
            engine::Format("TableEnemySkins: no skin record for enemy {0}; it gets no skin", kind));
        return nullptr;
    }

    const EnemiesData::HPRangeSetting* band = nullptr;
    for (size_t i = 0; i < record->Settings.size(); ++i) {
        const auto& setting = record->Settings[i];
        bool last = i + 1 == record->Settings.size();
        // With bands 0-50 and 50-100, health 50 takes the first and 250 the last, whose upper
        // limit is ignored. Health in a gap between bands or below them all matches none. The
        // highest band must therefore be listed last.
        if (setting.hpRange.x <= health && (last || health <= setting.hpRange.y)) {
            band = &setting;
            break;
        }
    }
    if (!band) return nullptr;

    const std::optional<std::vector<EnemiesData::SkinData>>* chosen = nullptr;
    // Golden is decided first, so a missing golden list goes straight to the defaults without
    // trying the hard or location skins.
    if (isGolden) {
        chosen = &band->goldenSkins;
    } else if (isHard && band->hardSkins && !band->hardSkins->empty()) {
        chosen = &band->hardSkins;
    } else if (band->overrideSkins) {
        for (const auto& over : *band->overrideSkins)
            if (over.location == currentLocation) {
                const std::vector<EnemiesData::SkinData>& skins = over.skins;
                if (skins.empty()) return nullptr;
                return &skins[engine::Random::Range(0, static_cast<int>(skins.size()))];
            }
    }
    if (!chosen || !*chosen) chosen = &band->defaultSkins;
    if (!*chosen || (*chosen)->empty()) return nullptr;
    const auto& skins = **chosen;
    // The index is valid only because Range leaves out its upper bound. The pointer leads into the
    // record's own list and lasts only while that list is unchanged.
    return &skins[engine::Random::Range(0, static_cast<int>(skins.size()))];
}

}  // namespace Orvik::Data
