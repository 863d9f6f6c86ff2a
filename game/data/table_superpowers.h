#pragma once

#include <string>
#include <vector>

#include "game/data/ability_data.h"
#include "game/data/superpower_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableSuperpowers : public Table<SuperpowerData::ItemID, SuperpowerData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("superpowerProgressions", superpowerProgressions);
        f("levelsCountCycle", levelsCountCycle);
        f("superpowers", superpowers);
        f("boost", boost);
        if (engine::ReadContext* ctx = f.reading()) CheckProgressions(*ctx);
    }

    // The 1-based number of the first Boss level of the current level table (DB.progression).
    int GetFirstSuperpowerUnlockLevel() const;
    // The levels between the unlock steps: [p0, p1 - p0, ...]. Needs at least one step.
    std::vector<int> GetSuperpowersDeltas() const;
    // A random superpower not in `owned`, not NONE and not sold in the shop, drawn with
    // engine::Random; logs the choice. Throws when there is no candidate, or for a value without
    // a record. The save's owned list joins this with the save.
    SuperpowerData::ItemID GetRandomSuperpower(const std::vector<SuperpowerData::ItemID>& owned);
    // Whether GetRandomSuperpower has a candidate.
    bool CanDrawRandomSuperpower(const std::vector<SuperpowerData::ItemID>& owned);
    // Editor helper: one title per id, empty where no record has the id.
    std::vector<std::string> SuperpowersNamesForIDs(const std::vector<SuperpowerData::ItemID>& ids) const;

    std::vector<SuperpowerData::SuperpowerProgression> superpowerProgressions;
    // After the last step: a random superpower every this many levels.
    int levelsCountCycle = 5;
    // The ability ids that are superpowers.
    std::vector<AbilityData::ItemID> superpowers;
    // Percent by which a rewarded video advances the progress toward the next superpower.
    float boost = 30;

private:
    // Every step must be at least a level long: the win screen divides by the steps' lengths.
    void CheckProgressions(engine::ReadContext& ctx) const;
    std::vector<SuperpowerData::ItemID> RandomCandidates(const std::vector<SuperpowerData::ItemID>& owned);
};

}  // namespace Orvik::Data
