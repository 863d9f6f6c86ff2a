/*
 * Holds the game's tables in A/B groups, chooses between them and refuses bad data before play
 * begins. Group 0 must be complete, because a table that another group leaves empty is taken from
 * group 0. While the data is read, CheckTalents queues a check for when the references are filled;
 * later Setup runs Check over all groups and destroys the root if it fails. After that, GroupIndex
 * turns the chosen group into a usable index for the getters, and an index out of range is logged
 * and replaced rather than thrown.
 */
#include "game/data/db.h"

#include "engine/assets/assets.h"
#include "engine/assets/field_context.h"
#include "engine/assets/types.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"

namespace Orvik::Data {

namespace {

// Names an asset in error messages: by its JSON file when it has a path, otherwise by its
// registered type name.
std::string FileOf(const engine::DataAsset& asset) {
    if (asset.assetPath().empty()) return engine::Types::NameOf(asset);
    return engine::Assets::DisplayName(asset.assetPath() + ".json");
}

// A record's `so` must be an ability of the registered class `type` (a talent for the talents
// table), and a levelled one needs at least one level: the hero copies it as it is.
template <class Record>
void CheckAbilityAsset(const engine::DataAsset& table, const std::string& record, const Record& item,
                       const char* type, const char* kind) {
    const engine::DataAsset* so = item.so.get();
    // A record without an asset is accepted; only a filled reference is checked.
    if (!so) return;
    const std::string where =
        FileOf(table) + ": " + record + " (" + engine::EnumToString(item.itemId) + "): so ";
    if (!engine::Types::Is(*so, type))
        throw engine::Exception(where + FileOf(*so) + " is a " + engine::Types::NameOf(*so) + ", not " +
                                kind);
    // The hook may be unset, and then this check is skipped. Only a count of exactly 0 is refused.
    if (DB::abilityLevelCount && DB::abilityLevelCount(*so) == 0)
        throw engine::Exception(where + FileOf(*so) + " is a levelled ability with an empty progression");
}

template <class Table>
void CheckAbilityAssets(Table* table, const char* type, const char* kind) {
    // A null table means the group has none of its own and uses group 0's, which is checked on
    // group 0's turn.
    if (!table) return;
    const auto& items = table->Items();
    for (size_t i = 0; i < items.size(); ++i)
        CheckAbilityAsset(*table, engine::Format("items[{0}]", i), items[i], type, kind);
}

// The landing picks its x by a modulo over the positions: a location needs at least one.
void CheckSpawnPositions(const TableLocations& table) {
    const auto& items = table.Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].positionsCharacter.empty())
            throw engine::Exception(engine::Format("{0}: items[{1}] ({2}): positionsCharacter is empty",
                                                   FileOf(table), i, items[i].itemId));
}

// Every booster but NONE is saved at a level from 0 to 3 and read there, by its value and by the
// booster screen's cards; level 0 is where every booster goes back to, and must give nothing.
void CheckBoosterLevels(const TableBoosters& table) {
    const auto& items = table.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const BoosterData& item = items[i];
        if (item.itemId == BoosterData::ItemID::NONE) continue;
        auto check = [&](const std::vector<float>& values, const char* field) {
            const std::string where =
                engine::Format("{0}: items[{1}] ({2}): {3} ", FileOf(table), i, item.itemId, field);
            // The size is tested first so that values[0] below exists. With LevelCount 4, {0, 5,
            // 10, 15} passes, {0, 5, 10} fails here and {5, 5, 10, 15} fails at level 0.
            if (values.size() != static_cast<size_t>(BoosterData::LevelCount))
                throw engine::Exception(where + engine::Format("holds {0} levels, not levels 0 to {1}",
                                                               values.size(), BoosterData::LevelCount - 1));
            if (values[0] != 0)
                throw engine::Exception(where + engine::Format("gives {0} at level 0, not 0", values[0]));
        };
        check(item.progression, "progression");
        check(item.fakeProgression, "fakeProgression");
    }
}

// The announcer node and the boss waves play these without a second look: a location needs its
// announcer, and every announcer needs the item that plays and removes it.
void CheckAnnouncers(const TableLocations& locations, const TableEnemies* enemies) {
    // By the registered name: the item is the UI's, which the data sits below.
    auto playable = [](const engine::GameObject& announcer) {
        // Empty component slots are skipped, and one matching component is enough.
        for (const auto& component : announcer.components())
            if (component && engine::Types::Is(*component, "AnnouncerLocationItem")) return true;
        return false;
    };
    const auto& items = locations.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::GameObject* announcer = items[i].announcer.get();
        const std::string where =
            engine::Format("{0}: items[{1}] ({2}): announcer", FileOf(locations), i, items[i].itemId);
        if (!announcer) throw engine::Exception(where + " is not set");
        if (!playable(*announcer))
            throw engine::Exception(where + " " + announcer->name() + " has no AnnouncerLocationItem");
    }
    if (!enemies) return;
    // Unlike a location, a boss may have no announcer; only one that is set must be playable.
    for (const auto& [boss, announcer] : enemies->bossAnouncers)
        if (announcer && !playable(*announcer))
            throw engine::Exception(engine::Format("{0}: bossAnouncers.{1}: {2} has no AnnouncerLocationItem",
                                                   FileOf(*enemies), boss, announcer->name()));
}

}  // namespace

// The strings are the names used in the data. damages is a list of tables, picked by damageIndex;
// the other entries are single references.
void DB::ABGroup::Reflect(engine::Fields& f) {
    f("damages", damages);
    f("abilities", abilities);
    f("superpowers", superpowers);
    f("equipment", equipment);
    f("talents", talents);
    f("locations", locations);
    f("energy", energy);
    f("enemies", enemies);
    f("enemySkins", enemySkins);
    f("skins", skins);
    f("gamePlus", gamePlus);
    f("purchases", purchases);
    f("boosters", boosters);
    f("sharedGameData", sharedGameData);
    f("progression", progression);
    f("superPunchMeterSettings", superPunchMeterSettings);
    f("characterSpotJumpSettings", characterSpotJumpSettings);
    f("enemySpotJumpSettings", enemySpotJumpSettings);
    f("laboratory", laboratory);
    f("quests", quests);
}

void DB::CheckTalents(engine::ReadContext& ctx) {
    // Deferred because the talents and gamePlus references may not be filled yet at this point of
    // the reading. The lambda keeps `this` and a reference to ctx, so both must stay in place
    // until it has run.
    ctx.Defer([this, &ctx] {
        for (size_t g = 0; g < A_B_Groups.size(); ++g) {
            // A group without a table of its own reads group 0's, as the getters do.
            const TableTalents* talents = A_B_Groups[g].talents.get();
            if (!talents) continue;
            const TableGamePlus* gamePlus = A_B_Groups[g].gamePlus.get();
            // Index 0 exists, since the loop body runs only for a non-empty list. The pointer can
            // still be null here, and Fault receives it as it is.
            if (!gamePlus) gamePlus = A_B_Groups[0].gamePlus.get();
            // An empty text means no fault; otherwise the text becomes the end of the error
            // message.
            const std::string fault = talents->Fault(gamePlus);
            if (!fault.empty())
                ctx.FailAt(engine::Format("A_B_Groups[{0}].talents", g), FileOf(*talents) + ": " + fault);
        }
    });
}

// Gives -1 only when there are no groups. With 3 groups, Group 2 gives 2, while 3 or -1 gives 0
// and an error in the log.
int DB::GroupIndex() {
    if (A_B_Groups.empty()) return -1;
    if (Group >= 0 && Group < static_cast<int>(A_B_Groups.size())) return Group;
    // Remembers the last bad value so that repeated getter calls log it once; a different bad
    // value is logged again. Group itself is left unchanged.
    if (loggedGroup_ != Group) {
        loggedGroup_ = Group;
        engine::Log::Error(engine::Format("DB: A/B group {0} is outside the {1} groups; using group 0", Group,
                                          A_B_Groups.size()));
    }
    return 0;
}

// Returns the group as stored, with its empty references still empty: the fall-back to group 0 is
// made per table, not here. The reference points into A_B_Groups, so do not keep it across a
// change of that list.
DB::ABGroup& DB::GetGroup() {
    int group = GroupIndex();
    if (group < 0) throw engine::Exception("DB: the data root has no A/B group");
    return A_B_Groups[group];
}

// Tries the group's own table, then group 0's at the same index, then entry 0 of each. If group 1
// has 1 table and group 0 has 3, index 2 gives group 0's third table; index 7 is logged and gives
// group 1's first. Without groups it returns null, where GetGroup throws.
TableDamage* DB::damage() {
    int group = GroupIndex();
    if (group < 0) return nullptr;
    auto entry = [this](int g, int index) -> TableDamage* {
        const auto& damages = A_B_Groups[g].damages;
        return index >= 0 && index < static_cast<int>(damages.size()) ? damages[index].get() : nullptr;
    };
    // A group's shorter array leaves the entry empty, like an empty reference: group 0 fills it.
    if (TableDamage* own = entry(group, damageIndex)) return own;
    if (TableDamage* fallback = entry(0, damageIndex)) return fallback;
    // Group 0's count sets the limit, because an index that only the group's own list covers has
    // already returned above if its entry was filled.
    const int count = static_cast<int>(A_B_Groups[0].damages.size());
    if (damageIndex < 0 || damageIndex >= count) {
        if (loggedDamageIndex_ != damageIndex) {
            loggedDamageIndex_ = damageIndex;
            engine::Log::Error(engine::Format(
                "DB: damage index {0} is outside the {1} damage tables; using entry 0", damageIndex, count));
        }
        return entry(group, 0) ? entry(group, 0) : entry(0, 0);
    }
    // Reached when the index is within group 0's list but the reference there is empty, which
    // Check refuses.
    return nullptr;
}

void DB::Setup() {
    engine::DontDestroyOnLoad(gameObject());
    try {
        Check();
    } catch (...) {
        // The object was just marked to survive scene loads, so a root that failed its checks
        // would stay for the whole run. It is destroyed before the same exception goes on to the
        // caller.
        engine::DestroyImmediate(gameObject());
        throw;
    }
}

// The order matters: group 0 is proved complete first, because the loop over the groups then uses
// its tables as fall-backs without testing them for null.
void DB::Check() {
    if (A_B_Groups.empty()) throw engine::Exception("DB: the data root has no A/B group");
    ABGroup& first = A_B_Groups[0];
    auto need = [](bool present, const char* name) {
        if (!present) throw engine::Exception(std::string("DB: A/B group 0 has no ") + name + " table");
    };
    // An empty list needs its own test, since the loop below would pass it without looking at
    // anything.
    need(!first.damages.empty(), "damages");
    for (size_t i = 0; i < first.damages.size(); ++i)
        need(static_cast<bool>(first.damages[i]), engine::Format("damages[{0}]", i).c_str());
    need(static_cast<bool>(first.abilities), "abilities");
    need(static_cast<bool>(first.superpowers), "superpowers");
    need(static_cast<bool>(first.equipment), "equipment");
    need(static_cast<bool>(first.talents), "talents");
    need(static_cast<bool>(first.locations), "locations");
    need(static_cast<bool>(first.energy), "energy");
    need(static_cast<bool>(first.enemies), "enemies");
    need(static_cast<bool>(first.enemySkins), "enemySkins");
    need(static_cast<bool>(first.skins), "skins");
    need(static_cast<bool>(first.gamePlus), "gamePlus");
    need(static_cast<bool>(first.purchases), "purchases");
    need(static_cast<bool>(first.boosters), "boosters");
    need(static_cast<bool>(first.sharedGameData), "sharedGameData");
    need(static_cast<bool>(first.progression), "progression");
    need(static_cast<bool>(first.superPunchMeterSettings), "superPunchMeterSettings");
    need(static_cast<bool>(first.characterSpotJumpSettings), "characterSpotJumpSettings");
    need(static_cast<bool>(first.enemySpotJumpSettings), "enemySpotJumpSettings");
    need(static_cast<bool>(first.laboratory), "laboratory");
    need(static_cast<bool>(first.quests), "quests");
    // Group 0 takes its turn here too, so its own tables get the same content checks as the
    // others.
    for (ABGroup& group : A_B_Groups) {
        TableProgression* progression = group.progression ? group.progression.get() : first.progression.get();
        TableLocations* locations = group.locations ? group.locations.get() : first.locations.get();
        TableEnemies* enemies = group.enemies ? group.enemies.get() : first.enemies.get();
        // Works on the tables this group will really use. A progression borrowed from group 0 is
        // prepared again for each group that borrows it, with that group's locations and enemies.
        progression->Prepare(*locations, enemies);
        CheckSpawnPositions(*locations);
        if (group.boosters) CheckBoosterLevels(*group.boosters);
        // Both limits are allowed. The test is a negated "inside the range" because every
        // comparison with NaN is false, so `< 0 || > 3600` would let NaN through.
        const SharedGameData* shared =
            group.sharedGameData ? group.sharedGameData.get() : first.sharedGameData.get();
        // NaN or a day between waves leaves the street empty for good.
        if (!(shared->delayBetweenWaves >= 0 && shared->delayBetweenWaves <= 3600))
            throw engine::Exception(engine::Format("{0}: delayBetweenWaves {1} is outside 0 to 3600 seconds",
                                                   FileOf(*shared), shared->delayBetweenWaves));
        // The base level bar divides by the maximum base level.
        const TableLaboratory* laboratory =
            group.laboratory ? group.laboratory.get() : first.laboratory.get();
        if (laboratory->GetMaxLaboratoryLevel() <= 0)
            throw engine::Exception(
                FileOf(*laboratory) +
                ": the items that are not hidden give no base level above 0 (their levels "
                "past the first)");
        // The locations may be group 0's while the enemies are the group's own, so the pair is
        // checked for each group.
        CheckAnnouncers(*locations, enemies);
        CheckAbilityAssets(group.abilities.get(), "Ability", "an Ability");
        // This record stands outside the table's items, so the check of the items does not reach
        // it.
        if (group.abilities)
            CheckAbilityAsset(*group.abilities, "abilityAbsorbShieldBooster",
                              group.abilities->abilityAbsorbShieldBooster, "Ability", "an Ability");
        CheckAbilityAssets(group.superpowers.get(), "Ability", "an Ability");
        // Stricter than the two tables above: an asset that is an Ability but not a Talent is
        // refused here.
        CheckAbilityAssets(group.talents.get(), "Talent", "a Talent");
    }
}

void DB::SaveGroup() {
    // Group 2 is stored as {"m_Value":2}. The raw choice is written, even when GroupIndex replaces
    // it with 0.
    engine::Prefs::SetString("AB_GROUP", "{\"m_Value\":" + std::to_string(Group) + "}");
}

}  // namespace Orvik::Data

// Stands outside Orvik::Data because an explicit instantiation with a qualified name must be in a
// namespace that encloses the template's own.
template class Orvik::ResourcesSingleton<Orvik::Data::DB>;
