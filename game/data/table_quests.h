#pragma once

#include <string>

#include "game/data/quest_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableQuests : public Table<QuestData::ItemID, QuestData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("tableUrl", tableUrl);
        f("sheetId", sheetId);
        f("iconPath", iconPath);
        f("timeBetweenIngameBubbles", timeBetweenIngameBubbles);
    }

    float timeBetweenIngameBubbles = 3;  // seconds between two in-level bubbles

private:
    // Settings of an editor-side import the game does not contain.
    std::string tableUrl;
    std::string sheetId;
    std::string iconPath;
};

}  // namespace Orvik::Data
