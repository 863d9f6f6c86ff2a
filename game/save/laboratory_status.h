#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/data/laboratory_item_data.h"

namespace inventory_records {

// One hero-base item: its level and the tokens put towards the next one.
class LaboratoryItemStatus {
public:
    LaboratoryItemStatus() = default;
    explicit LaboratoryItemStatus(Orvik::Data::LaboratoryItemData::ItemID itemId) : _itemId(itemId) {}
    // The level goes through Set_level.
    LaboratoryItemStatus(Orvik::Data::LaboratoryItemData::ItemID itemId, int level, int tokensInvested);

    int _level() const { return level; }
    // Sets the level; for TOSSABLES the running street also places its props afresh, so that the
    // new prop level shows at once.
    void Set_level(int value);
    // Editor button: one level up.
    void UpgradeLevel() { Set_level(level + 1); }
    // Places the running street's props afresh, where a street runs. Set by the street's own
    // folder when its types are registered: the save includes nothing of the level.
    static void (*placeStreetProps)();

    void Reflect(engine::Fields& f) {
        f("_itemId", _itemId);
        f("level", level);
        f("_tokensInvested", _tokensInvested);
    }

    Orvik::Data::LaboratoryItemData::ItemID _itemId = Orvik::Data::LaboratoryItemData::ItemID::NONE;
    int level = 0;
    int _tokensInvested = 0;
};

// The hero base (laboratory). Its operations change memory only: callers save.
class LaboratoryStatus {
public:
    // Keys and tokens picked up on one completed level.
    struct DropLevelCount {
        int level = 0;
        int count = 0;

        DropLevelCount() = default;
        DropLevelCount(int l, int c) : level(l), count(c) {}
        void Reflect(engine::Fields& f) {
            f("level", level);
            f("count", count);
        }
    };

    // One item status per record of the laboratory table, in table order, at level 0.
    static LaboratoryStatus CreateDefault();

    // The status of an item. Found by id, so that a table listed out of id order cannot hand out
    // another item's status; throws naming the id when the save has none.
    LaboratoryItemStatus& GetItem(Orvik::Data::LaboratoryItemData::ItemID id);
    // The sum of the levels of all items.
    int GetSumItemLevel() const;
    // How many items have a level above 0.
    int GetItemsCount() const;

    void Reflect(engine::Fields& f) {
        f("_itemStatuses", _itemStatuses);
        f("receivedDropOnLvls", receivedDropOnLvls);
        f("_openedLocks", _openedLocks);
        f("_laboratoryVisited", _laboratoryVisited);
        f("_laboratoryOpened", _laboratoryOpened);
        f("_keysReceived", _keysReceived);
    }

    std::vector<LaboratoryItemStatus> _itemStatuses;
    std::vector<DropLevelCount> receivedDropOnLvls;
    // One flag per lock of the hero-base door; empty until set-up fills it.
    std::vector<bool> _openedLocks;
    // Stored but never set.
    bool _laboratoryVisited = false;
    bool _laboratoryOpened = false;
    bool _keysReceived = false;
};

}  // namespace inventory_records
