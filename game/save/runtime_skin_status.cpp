/*
 * Builds the default skin statuses from the skins table, with STANDARD the one skin owned at the
 * start.
 */
#include "game/save/runtime_skin_status.h"

#include "game/data/db.h"

std::vector<RuntimeSkinStatus> RuntimeSkinStatus::CreateDefaultList() {
    std::vector<RuntimeSkinStatus> list;
    for (const auto& record : Orvik::Data::DB::Instance()->skins()->Items()) {
        // The reference holds only until the next emplace_back, which may move the list.
        RuntimeSkinStatus& status = list.emplace_back(record.itemId);
        if (record.itemId == Orvik::Data::SkinData::ItemID::STANDARD)
            status.found = status.unlocked = status.seen = status.selected = status.previewing = true;
    }
    return list;
}
