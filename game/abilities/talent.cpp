/*
 * Turns the saved level of a talent into its one number, `modifier`. The game-plus lookup is asked
 * first, and the talents table answers when that gives nothing; a talent without table levels gets
 * 0.
 */
#include "game/abilities/talent.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/data/db.h"
#include "game/save/inventory.h"

namespace Orvik::RuntimeFlow {

void Talent::Setup() {
    using Orvik::Data::DB;
    // Talents never stack and are never found by id.
    abilityID = Orvik::Data::AbilityData::ItemID::NONE;
    const int level = Inventory::Instance()->TalentGetLevel(talentId);
    DB& db = *DB::Instance();
    Orvik::Data::TableTalents& talents = *db.talents();
    const auto& progression = talents.GetItem(talentId).progression;
    // Has to come before back() and the clamp below, which both need at least one level.
    if (progression.empty()) {
        engine::Log::Error(engine::Format("{0}: talent {1} has no levels in the talents table; no bonus",
                                          Describe(), talentId));
        modifier = 0;
        return;
    }
    const int count = static_cast<int>(progression.size());
    float value = 0;
    if (db.gamePlus() &&
        db.gamePlus()->GetTalentValue(talents, talentId, progression.back().value, count, level, value)) {
        modifier = value;
        return;
    }
    // Levels index the table from 0: with 5 entries, a saved 7 becomes 4 and -1 becomes 0.
    const int clamped = std::clamp(level, 0, count - 1);
    if (clamped != level)
        engine::Log::Error(engine::Format(
            "{0}: saved level {1} of talent {2} is outside its {3} table levels; using level {4}", Describe(),
            level, talentId, count, clamped));
    modifier = progression[clamped].value;
}

}  // namespace Orvik::RuntimeFlow
