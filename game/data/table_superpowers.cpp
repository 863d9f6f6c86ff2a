/*
 * Works out which superpowers may be drawn at random, the gaps between unlock levels, and whether
 * the unlock list is valid. CanDrawRandomSuperpower and GetRandomSuperpower share one candidate
 * list, so for the same owned ids a true answer means the draw has something to pick; ask first,
 * because the draw throws when nothing is left. GetSuperpowersDeltas does not check the order of
 * the levels; its gaps are all positive only for a list that meets the rule in CheckProgressions.
 */
#include "game/data/table_superpowers.h"

#include <algorithm>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/data/db.h"

namespace Orvik::Data {

int TableSuperpowers::GetFirstSuperpowerUnlockLevel() const {
    // Taken from the level list, not from superpowerProgressions, so moving the first Boss level
    // moves this too. Throws when no level has that type.
    return DB::Instance()->progression()->FirstLevelNumberOf(LevelType::Boss);
}

std::vector<int> TableSuperpowers::GetSuperpowersDeltas() const {
    if (superpowerProgressions.empty())
        throw engine::Exception("TableSuperpowers: no superpower unlock step");
    std::vector<int> deltas;
    // Starting from 0 makes the first gap the first level itself: levels 3, 8, 15 give 3, 5, 7.
    int previous = 0;
    for (const auto& step : superpowerProgressions) {
        deltas.push_back(step.level - previous);
        previous = step.level;
    }
    return deltas;
}

std::vector<SuperpowerData::ItemID> TableSuperpowers::RandomCandidates(
    const std::vector<SuperpowerData::ItemID>& owned) {
    std::vector<SuperpowerData::ItemID> candidates;
    // Walks the enumeration, not the table's records, so an id that is neither NONE nor owned
    // needs a record or GetItem throws.
    for (const auto& entry : engine::EnumValues<SuperpowerData::ItemID>()) {
        SuperpowerData::ItemID id = entry.value;
        if (id == SuperpowerData::ItemID::NONE) continue;
        // Tested before GetItem, so an owned id is skipped without a lookup.
        if (std::find(owned.begin(), owned.end(), id) != owned.end()) continue;
        if (GetItem(id).inappPurchase) continue;
        candidates.push_back(id);
    }
    // The names are declared in ascending order already; sort all the same, the rule says so.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

bool TableSuperpowers::CanDrawRandomSuperpower(const std::vector<SuperpowerData::ItemID>& owned) {
    return !RandomCandidates(owned).empty();
}

SuperpowerData::ItemID TableSuperpowers::GetRandomSuperpower(
    const std::vector<SuperpowerData::ItemID>& owned) {
    std::vector<SuperpowerData::ItemID> candidates = RandomCandidates(owned);
    if (candidates.empty()) throw engine::Exception("TableSuperpowers: every superpower is owned or sold");
    // The index is used unchecked, so the range must leave out its upper bound: 5 candidates need
    // 0 to 4.
    int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    engine::Log::Info(engine::Format("Index - {0}, selected superower - {1}", index, candidates[index]));
    return candidates[index];
}

void TableSuperpowers::CheckProgressions(engine::ReadContext& ctx) const {
    // Adds the dot only under a parent: an empty path gives "levelsCountCycle", while path "a"
    // gives "a.levelsCountCycle".
    const std::string at = ctx.Path().empty() ? std::string() : ctx.Path() + ".";
    if (levelsCountCycle < 1)
        ctx.FailAt(at + "levelsCountCycle",
                   engine::Format("levels per superpower after the list must be at least 1, got {0}",
                                  levelsCountCycle));
    // Starting from 0 lets one comparison also require the first level to be at least 1. Equal
    // levels fail too: 3, 3 is reported at index 1. An empty list passes.
    int previous = 0;
    for (size_t i = 0; i < superpowerProgressions.size(); ++i) {
        const int level = superpowerProgressions[i].level;
        if (level <= previous)
            ctx.FailAt(
                at + engine::Format("superpowerProgressions[{0}].level", i),
                engine::Format("the levels must strictly increase from 1: {0} after {1}", level, previous));
        previous = level;
    }
}

std::vector<std::string> TableSuperpowers::SuperpowersNamesForIDs(
    const std::vector<SuperpowerData::ItemID>& ids) const {
    std::vector<std::string> names;
    for (SuperpowerData::ItemID id : ids) {
        // Stays empty for an id without a record and is still added, so names[i] belongs to
        // ids[i].
        std::string title;
        for (const SuperpowerData& power : items)
            if (power.itemId == id) {
                title = power.Title();
                break;
            }
        names.push_back(title);
    }
    return names;
}

}  // namespace Orvik::Data
