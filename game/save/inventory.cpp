/*
 * Loads the player's saved values from the preference store, repairs them and offers the
 * operations that change them. Setup reads the keys, stops there for a save from a newer build,
 * and otherwise corrects damaged values, credits amounts still in flight and fills empty lists.
 * Once settingsComplete is true, WaitAndSetup matches the lists to the game tables and Migrate
 * raises the save version step by step. Changes made through Value() stay in memory until Save, so
 * methods that edit a list in place call Save afterwards. Lookups that need a row throw when it is
 * missing, which is why start-up fills the lists first.
 */
#include "game/save/inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <unordered_set>

#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/prefs/prefs.h"
#include "game/core/utility/time_manager.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/save/energy_helper.h"
#include "game/save/migration.h"
#include "game/save/saturated_sum.h"

using Orvik::Data::DB;
using Orvik::Data::LocationData;
using Orvik::Data::TalentData;

// The waiter started in Setup polls this flag; until it is true neither WaitAndSetup nor the
// migration runs.
bool Inventory::settingsComplete = false;
int Inventory::defaultAbGroupSprint19 = 1;
int Inventory::defaultAbGroupSprint20 = 1;

namespace {

engine::StaticReset resetDefaults{[] {
    Inventory::defaultAbGroupSprint19 = 1;
    Inventory::defaultAbGroupSprint20 = 1;
}};

// Every named value of the enumeration in ascending numeric order.
template <class E>
std::vector<E> AscendingValues() {
    std::vector<E> values;
    for (const auto& entry : engine::EnumValues<E>()) values.push_back(entry.value);
    std::sort(values.begin(), values.end());
    // std::unique drops only neighbouring repeats, so the sort must come first. Two names for one
    // number then give a single value, and lists built from this get one row for it.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Space-separated, each element followed by a blank.
std::string Listed(std::span<const int> values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + " ";
    return text;
}

}  // namespace

void Inventory::Setup() {
    DB& db = *DB::Instance();

    // A save from a newer build is read but never written: the game must not run on it.
    {
        // The build's own version is the default, so a save without the key passes as current.
        // Only a stored number above it leaves an error text.
        PlayerPrefsData<int> stored("SAVE_VERSION", Migration::saveVersion);
        if (stored.Value() > Migration::saveVersion) {
            startupError_ = engine::Format("Cannot migrate {0}->{1}", stored.Value(), Migration::saveVersion);
            engine::Log::Error(
                "Inventory: " + startupError_ +
                ": this save was written by a newer version of the game; start-up stops and the "
                "save is left untouched");
        }
    }

    // In the order of the key table; each reads its key once. Default lists built from the tables
    // follow the tables as they are now.
    Point = {"POINT", 0};
    // These members are loaded before the refusal check further down, so they have their keys and
    // values even when start-up is refused.
    Coins = {"COINS", 0};
    Keys = {"KEYS", 0};
    Tokens = {"TOKENS", 0};
    Energy = {"ENERGY", 20};  // a constant, not the energy table's cap
    Gems = {"GEMS", 0};
    talents = {"TALENTS", {}};
    talentsCooldowns = {"TALENTS_COOLDOWNS", {}};
    completion = {"COMPLETION", Completion{}};
    ftueState = {"FTUE_STATE", FTUEState::FIRST_SESSION};
    lastEnergyUse = {"UNIX_TIME", 0};
    lastEnergyAdUse = {"UNIX_TIME2", 0};
    abilities = {"ABILITIES", {}};
    abilitiesStash = {"ABILITIES_STASH", {}};
    notifyAbilities = {"ABILITIES_NOTIFY", {}};
    notifySuperpower = {"SUPERPOWER_NOTIFY", {}};
    selectedAbility = {"SELECTED_ABILITY", AbilityID::NONE};
    // The key's text is how the value is found in a save, so its spelling must stay; another one
    // would read the default. The default nullopt, unlike an empty list, makes UsedIn answer false
    // with a warning until WaitAndSetup has built the rows.
    usedAbilities = {"USED_ABILITES", std::nullopt};
    abilitiesData = {"ABILITIES_DATA", {}};
    superpowers = {"SUPERPOWERS", {}};
    selectedSuperpower = {"SELECTED_SUPERPOWER", SuperpowerID::NONE};
    usedSuperpowers = {"USED_SUPERPOWERS", std::nullopt};
    selectedSkin = {"SELECTED_SKINS", SkinID::STANDARD};
    skinsStatus = {"SKINS_STATUS", RuntimeSkinStatus::CreateDefaultList()};
    ftueStages = {"FTUE_STAGES", FTUEStages{}};
    shownAnnouncers = {"ANNOUNCERS", {}};
    LevelLastSuperpowerOpened = {"LevelLastSuperpowerOpened", 0};
    InterstitialTimestamp = {"InterstitialTimestamp", 0};
    NoAds = {"NoAds", false};
    OfferNoAds = {"OfferNoAds", false};
    rateUsShown = {"rateUsShown", false};
    starterPackLastChanceTime = {"starterPackLastChanceTime", 0};
    starterPackHidden = {"starterPackHidden", false};
    lastLoginTime = {"lastLoginTime", 0};
    starterPackStartedTime = {"starterPackStartedTime", 0};
    purchaseKeys = {"purchaseKeys", {}};
    interstitialsCoint = {"interstitialsCount", 0};
    rewardedVideosCount = {"rewardedVideosCount", 0};
    totalSecondsInGame = {"totalSecondsInGame", 0};
    startTimestamp = {"startTimestamp", 0};
    levelStartTimestamp = {"levelStartTimestamp", 0};
    levelTime = {"levelTime", 0};
    locationAnnouncers = {"locationAnnouncers", {}};
    openedEnemies = {"OPENED_ENEMIES", {Orvik::Data::EnemiesData::ItemID::Fighter}};
    laboratoryStatus = {"LABORATORY_STATUS", LaboratoryStatus::CreateDefault()};
    // With nothing stored, WaitAndSetup takes the table's deltas without logging a change.
    superpowersDeltas = {"SuperpowersDeltas", std::nullopt};
    currentBoost = {"CurrentBoost", 0.0f};
    superpowersShown = {"superpowersShown", 0};
    boosterStatus = {"boostersStatus", BoostersStatus::CreateDefault()};
    audioStatus = {"audioStatus", AudioStatus{}};
    analytics = {"analytics", Analytics{}};
    ABGroupSprint19 = {"abGroupSprint19", -1};
    ABGroupSprint20 = {"abGroupSprint20", -1};
    levelStartInterstitial = {"levelStartInterstitial", db.sharedGameData()->levelStartInter};
    weekendOfferStatus = {"weekendOfferStatus", WeekendOfferStatus{}};
    questRewards = {"questRewards", {}};
    CoinsInFlight = {"COINS_IN_FLIGHT", 0};
    TokensInFlight = {"TOKENS_IN_FLIGHT", 0};
    purchaseTransactions = {"purchaseTransactions", {}};

    if (StartupRefused()) return;

    // CheckRanges must run before SettleInFlight: a saved Coins of -50 with 30 parked is first
    // raised to 0 and then ends at 30, where the other order would lose the parked coins.
    CheckLaboratory();
    CheckRanges();
    SettleInFlight();
    // CheckRanges has already removed talents the game does not know, so a list that held nothing
    // else is empty here and is rebuilt with each talent at level 0.
    if (talents.Value().empty()) {
        std::vector<TalentLevel> fresh;
        for (TalentData::ItemID id : AscendingValues<TalentData::ItemID>()) fresh.emplace_back(id, 0);
        talents.SetValue(std::move(fresh));
    }
    if (locationAnnouncers.Value().empty()) {
        std::vector<LocationAnnouncerStatus> fresh;
        for (LocationID id : AscendingValues<LocationID>())
            if (id != LocationID::BONUS_LOCATION_0) fresh.emplace_back(id, false);
        locationAnnouncers.SetValue(std::move(fresh));
    }
    // In memory only: the store sees it with the next save of the laboratory.
    if (laboratoryStatus.Value()._openedLocks.empty())
        laboratoryStatus.Value()._openedLocks.assign(std::max(db.laboratory()->keysToUnlock, 0), false);
    // Tested apart from the talents, since one list can be empty without the other.
    // GetTalentTimestamp throws for a talent without a row and SetTalentTimestamp adds none, so
    // the rows have to come from here.
    if (talentsCooldowns.Value().empty()) {
        std::vector<TalentCooldown> fresh;
        for (TalentData::ItemID id : AscendingValues<TalentData::ItemID>()) fresh.emplace_back(id, 0);
        talentsCooldowns.SetValue(std::move(fresh));
    }

    // Code that runs before the flag is set can meet usage lists that are still unset and a save
    // that is not yet migrated.
    Waiters::WaitFor(
        *this, [] { return settingsComplete; }, [this] { WaitAndSetup(); });
}

// Second half of start-up: adjusts the saved lists to the tables and then migrates. The lists are
// filled before Migrate, so a migration step finds their rows in place.
void Inventory::WaitAndSetup() {
    if (StartupRefused()) return;
    DB& db = *DB::Instance();

    const std::vector<int> deltas = db.superpowers()->GetSuperpowersDeltas();
    // A reference to the live value, so the old deltas have to be logged before SetValue replaces
    // them.
    auto& stored = superpowersDeltas.Value();
    if (!stored || *stored != deltas) {
        if (stored) engine::Log::Info("deltas old: " + Listed(*stored) + "\ndeltas new: " + Listed(deltas));
        superpowersDeltas.SetValue(deltas);
    }

    const int owned = static_cast<int>(superpowers.Value().size());
    // The count is only raised here: 1 shown with 3 owned becomes 3, while 5 shown with 3 owned
    // stays 5.
    if (superpowersShown.Value() < owned) {
        superpowersShown.SetValue(owned);
        engine::Log::Info(engine::Format("Set show value - {0}", owned));
    }

    // A list that already has rows is left alone, even if the table has grown. An ability it lacks
    // gets its row from UsedIn the first time someone asks about it.
    if (!usedAbilities.Value() || usedAbilities.Value()->empty()) {
        std::vector<AbilityUsageStatus> fresh;
        for (const auto& record : db.abilities()->Items()) fresh.emplace_back(record.itemId, false);
        usedAbilities.SetValue(std::move(fresh));
    }
    if (!usedSuperpowers.Value() || usedSuperpowers.Value()->empty()) {
        std::vector<SuperpowerUsageStatus> fresh;
        for (const auto& record : db.superpowers()->Items()) fresh.emplace_back(record.itemId, false);
        usedSuperpowers.SetValue(std::move(fresh));
    }
    // Abilities added by a later build join an older save's list, behind the rows it has.
    bool abilitiesDataGrew = false;
    for (const auto& record : db.abilities()->Items()) {
        auto& rows = abilitiesData.Value();
        if (std::any_of(rows.begin(), rows.end(),
                        [&](const auto& row) { return row.itemID == record.itemId; }))
            continue;
        rows.emplace_back(record.itemId, 0);
        abilitiesDataGrew = true;
    }
    // The rows were added through Value(), which does not write them. One save after the loop
    // covers them all, and a list that already had a row for each record causes no write.
    if (abilitiesDataGrew) abilitiesData.Save();

    Migrate();
    engine::Log::Info("Migration successful!");

    // A start of 0 means that no stamp has been taken. IncreaseTotalSeconds adds nothing for such
    // a start, so without this stamp its first call would count no time.
    if (startTimestamp.Value() == 0)
        startTimestamp.SetValue(TimeManager::Instance()->CurrentDeviceTimestamp());
    engine::DontDestroyOnLoad(gameObject());
}

// Brings the save up to this build's version. The stored number is read into a local and checked
// there, so SaveVersion and the rest of the save stay unchanged when the check throws. The skins
// are matched to their table next, and the version steps run last.
void Inventory::Migrate() {
    // Checked before anything is written, so that a newer save stays as it was.
    PlayerPrefsData<int> version("SAVE_VERSION", Migration::saveVersion);
    if (Migration::saveVersion < version.Value())
        throw engine::Exception(
            engine::Format("Cannot migrate {0}->{1}", version.Value(), Migration::saveVersion));
    // No version was ever below 0: such a save is taken as current, as one without a version is,
    // since a step run on a current save would change values that need no change.
    if (version.Value() < 0) {
        engine::Log::Warning(engine::Format(
            "Inventory: saved SAVE_VERSION is {0}, which is no version; it is taken as {1} and no migration "
            "step runs",
            version.Value(), Migration::saveVersion));
        // Set in memory only; the Save after the skin migration writes it.
        version.Value() = Migration::saveVersion;
    }

    // Runs on each call whatever the version, since the skins table can change without a new save
    // version. The steps that follow then find one status for each skin of the table.
    DoSkinMigration();

    SaveVersion = std::move(version);
    // Written even when no step is due, so a save that had no version key carries one from now on.
    SaveVersion.Save();
    engine::Log::Info(
        engine::Format("STARTING VERSION MIGRATION: {0}->{1}", SaveVersion.Value(), Migration::saveVersion));
    // Each step is stored as done before the next one starts.
    while (SaveVersion.Value() < Migration::saveVersion) {
        // Step gets the version the save is at. A save at 3 under a build at 5 runs steps 3 and 4,
        // and the stored number goes to 4 and then 5. If a step throws, the number has not moved
        // past it, so the next start tries that step again.
        Migration::Step(*this, SaveVersion.Value());
        SaveVersion.SetValue(SaveVersion.Value() + 1);
    }
    engine::Log::Info(engine::Format("SAVE VERSION IS NOW CURRENT: {0}", SaveVersion.Value()));
}

// Makes skinsStatus match the skins table: unfit statuses are marked, reported and removed,
// missing ones are added, then the worn skin and the ad counts are repaired. GetSkinStatus throws
// on a repeated id, so the removal has to come before the first lookup. One save at the end writes
// the whole list.
void Inventory::DoSkinMigration() {
    auto& table = *DB::Instance()->skins();
    auto& statuses = skinsStatus.Value();
    std::unordered_set<int> inTable;
    for (const auto& record : table.Items()) inTable.insert(static_cast<int>(record.itemId));

    // By id, not by count: a renamed skin must neither keep a status the table cannot look up nor
    // leave the new skin without one. A repeated status (never written by this game) would make
    // every lookup fail; the first one is kept. In one pass, and naming only the first few: a
    // hostile list may hold a million of them.
    constexpr int kNamed = 10;
    std::vector<bool> drop(statuses.size(), false);
    std::unordered_set<int> seen;
    for (size_t i = 0; i < statuses.size(); ++i) {
        const int id = static_cast<int>(statuses[i].skinId);
        // insert reports false for an id it has met before, so the first status of an id survives
        // and later ones are marked. Ids 1, 2, 1 with only 1 in the table give false, true, true.
        drop[i] = !seen.insert(id).second || !inTable.count(id);
    }
    bool wornSkinGone = false;
    int dropped = 0;
    // This pass only counts and reports; the removal follows. The test reads i before lowering it,
    // so the unsigned index ends at 0 without wrapping and an empty list makes no pass.
    for (size_t i = statuses.size(); i-- > 0;) {
        if (!drop[i]) continue;
        const SkinID id = statuses[i].skinId;
        const bool known = inTable.count(static_cast<int>(id)) > 0;
        // Tested before the message limit below, so a worn skin that left the table is noticed
        // even after ten messages. A repeated status of a known skin does not count, because its
        // first status stays.
        if (!known && selectedSkin.Value() == id) wornSkinGone = true;
        if (++dropped > kNamed) continue;
        if (known)
            engine::Log::Warning(
                engine::Format("Inventory: skin {0} has more than one saved status; the first is kept", id));
        else
            engine::Log::Info(engine::Format(
                "Inventory: the skins table no longer has skin {0}; its status is dropped", id));
    }
    if (dropped > kNamed)
        engine::Log::Warning(
            engine::Format("Inventory: {0} more saved skin statuses were dropped", dropped - kNamed));
    if (dropped > 0) {
        // Moves the kept statuses forward in their old order and cuts the tail once, where an
        // erase for each dropped status would shift the rest of a long list again and again. kept
        // never runs ahead of i, so no status is overwritten before it is read.
        size_t kept = 0;
        for (size_t i = 0; i < statuses.size(); ++i)
            if (!drop[i]) statuses[kept++] = std::move(statuses[i]);
        statuses.erase(statuses.begin() + static_cast<std::ptrdiff_t>(kept), statuses.end());
    }
    // The loop walks the table and not the statuses, so it may append to the list. A status
    // pointer taken before this point could dangle afterwards, as the vector may move its
    // elements.
    for (const auto& record : table.Items())
        if (!GetSkinStatus(record.itemId)) statuses.emplace_back(record.itemId);
    // Setting the flag here lets KeepTheStandardSkin find a selected status and return before its
    // own warning.
    if (wornSkinGone) {
        selectedSkin.SetValue(SkinID::STANDARD);
        if (RuntimeSkinStatus* standard = GetSkinStatus(SkinID::STANDARD)) standard->selected = true;
    }
    KeepTheStandardSkin();

    for (RuntimeSkinStatus& status : statuses) {
        // Statuses whose id is not in the table are gone by now, so this lookup has a record to
        // find. A locked skin that needs 5 views and has 7 saved is set to 4.
        const Orvik::Data::SkinData& skin = table.GetItem(status.skinId);
        // Views beyond the requirement of a skin not yet unlocked stop one short of it.
        if (skin.adsToUnlock > 0 && !status.unlocked && status.adsWatched >= skin.adsToUnlock)
            status.adsWatched = skin.adsToUnlock - 1;
        // A skin that no longer asks for views would stay locked although the player had begun to
        // watch for it, so any saved view unlocks it.
        if (status.adsWatched > 0 && skin.adsToUnlock == 0) {
            status.unlocked = true;
            status.seen = false;
        }
    }
    skinsStatus.Save();
}

// A list rebuilt from nothing (an empty or unknown stored list) would leave the hero with no skin
// to wear: the standard one is always the player's, and worn when no other is.
void Inventory::KeepTheStandardSkin() {
    // If the skins table has no standard skin, there is no status to fall back on and the list
    // stays as it is.
    RuntimeSkinStatus* standard = GetSkinStatus(SkinID::STANDARD);
    if (!standard) return;
    if (!standard->found || !standard->unlocked) {
        engine::Log::Warning(
            "Inventory: the saved SKINS_STATUS had the standard skin locked; it is unlocked");
        // Changed in memory only; DoSkinMigration, which calls this, saves the list at its end.
        standard->found = standard->unlocked = standard->seen = true;
    }
    auto& statuses = skinsStatus.Value();
    if (std::any_of(statuses.begin(), statuses.end(), [](const RuntimeSkinStatus& s) { return s.selected; }))
        return;
    // No status is marked as worn, so the saved selection is tried first. It counts only if that
    // skin has a status and is unlocked; otherwise the standard skin takes its place, in the list
    // and in the selection.
    RuntimeSkinStatus* worn = GetSkinStatus(selectedSkin.Value());
    if (worn && worn->unlocked) {
        worn->selected = true;
        return;
    }
    engine::Log::Warning(
        engine::Format("Inventory: the saved SKINS_STATUS has no worn skin (SELECTED_SKINS is {0}); the "
                       "standard skin is worn",
                       selectedSkin.Value()));
    standard->selected = true;
    if (selectedSkin.Value() != SkinID::STANDARD) selectedSkin.SetValue(SkinID::STANDARD);
}

// Writes the listed values to the store, including changes made through Value() alone. The list is
// kept by hand, so a new member is part of it only once it is added here. Members such as
// lastEnergyUse, levelTime and CoinsInFlight are not in it; the methods here that change them
// store them directly.
void Inventory::SaveAll() {
    Coins.Save();
    Keys.Save();
    Tokens.Save();
    Energy.Save();
    Gems.Save();
    shownAnnouncers.Save();
    completion.Save();
    talents.Save();
    talentsCooldowns.Save();
    abilities.Save();
    abilitiesStash.Save();
    selectedAbility.Save();
    usedAbilities.Save();
    notifyAbilities.Save();
    notifySuperpower.Save();
    abilitiesData.Save();
    superpowers.Save();
    selectedSuperpower.Save();
    usedSuperpowers.Save();
    selectedSkin.Save();
    skinsStatus.Save();
    laboratoryStatus.Save();
    ftueStages.Save();
    LevelLastSuperpowerOpened.Save();
    NoAds.Save();
    OfferNoAds.Save();
    rateUsShown.Save();
    starterPackStartedTime.Save();
    starterPackLastChanceTime.Save();
    starterPackHidden.Save();
    lastLoginTime.Save();
    purchaseKeys.Save();
    interstitialsCoint.Save();
    rewardedVideosCount.Save();
    totalSecondsInGame.Save();
    startTimestamp.Save();
    locationAnnouncers.Save();
    openedEnemies.Save();
    superpowersDeltas.Save();
    currentBoost.Save();
    superpowersShown.Save();
    boosterStatus.Save();
    audioStatus.Save();
    analytics.Save();
    ABGroupSprint19.Save();
    ABGroupSprint20.Save();
    levelStartInterstitial.Save();
    weekendOfferStatus.Save();
    questRewards.Save();
}

// Returns null when the skin has no status. The search goes on after a hit so that a second status
// for the same id is noticed and throws. The pointer leads into the saved list and must not be
// kept across an insertion or removal.
RuntimeSkinStatus* Inventory::GetSkinStatus(SkinID id) {
    RuntimeSkinStatus* found = nullptr;
    for (RuntimeSkinStatus& status : skinsStatus.Value()) {
        if (status.skinId != id) continue;
        if (found)
            throw engine::Exception(
                engine::Format("Inventory.GetSkinStatus: more than one status for skin {0}", id));
        found = &status;
    }
    return found;
}

// Both statuses are looked up before either is changed, so a missing one throws with the selection
// intact. Whether the new skin is unlocked is not tested here; that is up to the caller.
void Inventory::SetSelectedSkin(SkinID id) {
    RuntimeSkinStatus* worn = GetSkinStatus(selectedSkin.Value());
    RuntimeSkinStatus* next = GetSkinStatus(id);
    if (!worn || !next)
        throw engine::Exception(engine::Format("Inventory.SetSelectedSkin: skin {0} has no saved status",
                                               worn ? id : selectedSkin.Value()));
    // Cleared before the other is set: when the skin is already worn, both pointers name one
    // status, and the reverse order would leave it unselected.
    worn->selected = false;
    next->selected = true;
    skinsStatus.Save();
    selectedSkin.SetValue(id);
}

void Inventory::SetSkinUnlocked(SkinID id) {
    auto& statuses = skinsStatus.Value();
    auto it = std::find_if(statuses.begin(), statuses.end(),
                           [id](const RuntimeSkinStatus& s) { return s.skinId == id; });
    if (it == statuses.end())
        throw engine::Exception(
            engine::Format("Inventory.SetSkinUnlocked: skin {0} has no saved status", id));
    // Only this flag changes: found, seen and the worn skin stay as they are.
    it->unlocked = true;
    skinsStatus.Save();
}

namespace {

// Parked amounts are kept apart from the balance until LandCoins or LandTokens pays them out. If
// the game ends before that, the next Setup credits what is still parked. An amount of 0 or less
// is ignored.
void Park(PlayerPrefsData<int>& parked, int amount) {
    if (amount > 0) parked.SetValue(SaturatedSum(parked.Value(), amount));
}

// A share never takes more than is parked: a flight started before the parking existed (or
// settled meanwhile) still pays, and the parked value never goes below 0.
void Land(PlayerPrefsData<int>& parked, PlayerPrefsData<int>& balance, int amount) {
    if (amount <= 0) return;
    // The batch lives until the method returns and so spans both writes. They belong together:
    // lowering the parked value alone would lose the amount, and raising the balance alone would
    // let Settle pay it again.
    engine::PrefsBatch batch;
    // With 30 parked, landing 10 leaves 20, and landing 50 leaves 0 while the balance still gains
    // the full 50.
    parked.SetValue(std::max(parked.Value() - amount, 0));
    balance.SetValue(SaturatedSum(balance.Value(), amount));
}

void Settle(PlayerPrefsData<int>& parked, PlayerPrefsData<int>& balance, const char* what) {
    const int rest = parked.Value();
    if (rest == 0) return;
    engine::PrefsBatch batch;
    // A negative parked value, which only a damaged save can hold, takes nothing from the balance
    // and is just reset to 0.
    if (rest > 0) balance.SetValue(SaturatedSum(balance.Value(), rest));
    parked.SetValue(0);
    engine::Log::Info(engine::Format("Inventory: {0} {1} still in flight credited", rest, what));
}

}  // namespace

void Inventory::ParkCoinsInFlight(int amount) {
    Park(CoinsInFlight, amount);
}
void Inventory::ParkTokensInFlight(int amount) {
    Park(TokensInFlight, amount);
}
// The shares of one flight should add up to what was parked for it: 100 parked and landed as 40
// and 60 leave 60 and then 0 parked, and Coins gains 100.
void Inventory::LandCoins(int amount) {
    Land(CoinsInFlight, Coins, amount);
}
void Inventory::LandTokens(int amount) {
    Land(TokensInFlight, Tokens, amount);
}

void Inventory::SettleInFlight() {
    Settle(CoinsInFlight, Coins, "coins");
    Settle(TokensInFlight, Tokens, "tokens");
}

void Inventory::EnergyAdd() {
    const auto& table = *DB::Instance()->energy();
    // ReplayEnergy measures from this stamp, so the wait for the next refilled unit starts over
    // here.
    lastEnergyUse.SetValue(EnergyHelper::UnixTimeSeconds());
    // Added in 64 bits, so a damaged energy at the largest int cannot overflow before the cap
    // applies. An energy already above the cap comes down to it.
    Energy.SetValue(static_cast<int>(std::min<int64_t>(int64_t{Energy.Value()} + 1, table.maxEnergy)));
}

void Inventory::EnergySpend() {
    const auto& table = *DB::Instance()->energy();
    lastEnergyUse.SetValue(EnergyHelper::UnixTimeSeconds());
    // The result stops at 0: 3 energy with a price of 5 leaves 0. The method does not report a
    // shortfall, so a caller that must refuse a game has to compare the energy with the price
    // first.
    Energy.SetValue(static_cast<int>(std::max<int64_t>(int64_t{Energy.Value()} - table.energyPerGame, 0)));
}

void Inventory::EnergyAddFromAd() {
    const auto& table = *DB::Instance()->energy();
    // The ad has its own stamp. lastEnergyUse is left alone, so watching an ad does not restart
    // the refill countdown. With a cap of 20, an ad worth 5 raises 18 to 20.
    lastEnergyAdUse.SetValue(EnergyHelper::UnixTimeSeconds());
    Energy.SetValue(
        static_cast<int>(std::min<int64_t>(int64_t{Energy.Value()} + table.energyForAd, table.maxEnergy)));
}

namespace {

// Ids the game does not know (no value of the id's kind) are left out, one line for the list.
template <class Id>
void DropUnknown(PlayerPrefsData<std::vector<Id>>& saved) {
    // The ids are removed from the list in memory; the stored text keeps them until the list is
    // next saved.
    auto& ids = saved.Value();
    const size_t before = ids.size();
    std::erase_if(ids, [](Id id) { return !engine::EnumName(id); });
    if (ids.size() != before)
        engine::Log::Warning(
            engine::Format("Inventory: saved {0} holds {1} ids that name nothing; they are left out",
                           saved.Key(), before - ids.size()));
}

// For a single saved id, where leaving it out is not possible: an unknown one becomes NONE. Id
// therefore has to be an enumeration with a NONE value. Like DropUnknown, it changes memory only.
template <class Id>
void ClearUnknown(PlayerPrefsData<Id>& saved) {
    const Id id = saved.Value();
    if (engine::EnumName(id)) return;
    engine::Log::Warning(engine::Format("Inventory: saved {0} is {1}, which names nothing; none is selected",
                                        saved.Key(), static_cast<int>(id)));
    saved.Value() = Id::NONE;
}

void AtLeastZero(PlayerPrefsData<int>& saved) {
    if (saved.Value() >= 0) return;
    engine::Log::Warning(
        engine::Format("Inventory: saved {0} is {1}, below 0; 0 is used", saved.Key(), saved.Value()));
    saved.Value() = 0;
}

}  // namespace

// Replaces saved values outside their range, one kind after another, and logs each correction.
// Nothing is saved here. The order matters in one place: the level in COMPLETION is corrected
// before the tutorial state is chosen from it.
void Inventory::CheckRanges() {
    for (PlayerPrefsData<int>* balance : {&Energy, &Coins, &Keys, &Tokens}) AtLeastZero(*balance);

    DB& db = *DB::Instance();
    // A cap of 0 or less in the table is not applied, as it would take away the player's saved
    // energy.
    if (const int top = db.energy()->maxEnergy; top > 0 && Energy.Value() > top) {
        engine::Log::Warning(engine::Format(
            "Inventory: saved ENERGY is {0}, above its maximum {1}; {1} is used", Energy.Value(), top));
        Energy.Value() = top;
    }

    Completion& progress = completion.Value();
    if (progress.level < 0 || progress.wave < 0) {
        engine::Log::Warning(
            engine::Format("Inventory: saved COMPLETION is level {0} wave {1}, below 0; 0 is used",
                           progress.level, progress.wave));
        // Each number is raised on its own, so level -2 with wave 3 becomes level 0 with wave 3.
        progress.level = std::max(progress.level, 0);
        progress.wave = std::max(progress.wave, 0);
    }
    // Written as a negated range test because NaN fails both comparisons and is caught this way;
    // testing for below 0 or above 1 would let it pass. NaN and the infinities become 0, while a
    // finite 1.4 becomes 1.
    if (!(progress.superPunchFill >= 0 && progress.superPunchFill <= 1)) {
        const float fill =
            std::isfinite(progress.superPunchFill) ? std::clamp(progress.superPunchFill, 0.0f, 1.0f) : 0;
        engine::Log::Warning(
            engine::Format("Inventory: saved COMPLETION has superPunchFill {0}, outside 0 to 1; "
                           "{1} is used",
                           progress.superPunchFill, fill));
        progress.superPunchFill = fill;
    }

    if (!engine::EnumName(ftueState.Value())) {
        // An unreadable state must not send a player who is past level 0 back to the first
        // session, so the corrected level decides.
        const FTUEState state = progress.level > 0 ? FTUEState::NONE : FTUEState::FIRST_SESSION;
        engine::Log::Warning(
            engine::Format("Inventory: saved FTUE_STATE is {0}, which names no state; {1} is used",
                           static_cast<int>(ftueState.Value()), state));
        ftueState.Value() = state;
    }

    DropUnknown(abilities);
    DropUnknown(superpowers);
    ClearUnknown(selectedAbility);
    ClearUnknown(selectedSuperpower);

    // A booster the saved list lacks (the table grew, or the text lost one) would stop its level
    // from starting: it joins at level 0, in id order.
    BoostersStatus& boosters = boosterStatus.Value();
    int added = 0;
    for (const auto& record : db.boosters()->Items())
        if (record.itemId != Orvik::Data::BoosterData::ItemID::NONE && !boosters.GetItem(record.itemId)) {
            boosters.boosters.emplace_back(0, record.itemId);
            ++added;
        }
    if (added > 0) {
        // The new rows were appended, so the whole list is sorted again. Rows the save already had
        // keep their levels, and rows with equal ids keep their order. A list that lacked nothing
        // is not sorted.
        std::stable_sort(boosters.boosters.begin(), boosters.boosters.end(),
                         [](const auto& a, const auto& b) { return a.boosterId < b.boosterId; });
        engine::Log::Warning(engine::Format(
            "Inventory: saved boostersStatus lacks {0} boosters of the boosters table; they start at level 0",
            added));
    }

    auto& levels = talents.Value();
    // Runs from the back, so erasing an entry shifts only entries that are already checked and the
    // index still names the next one.
    for (size_t i = levels.size(); i-- > 0;) {
        TalentLevel& entry = levels[i];
        if (!engine::EnumName(entry.talent)) {
            engine::Log::Warning(
                engine::Format("Inventory: saved TALENTS holds talent {0}, which the game does not "
                               "know; it is left out",
                               static_cast<int>(entry.talent)));
            levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The fixed limit holds for a talent that has a name but no record in the table. With a
        // record, the smaller of this limit and the game-plus maximum counts.
        int top = kMaxTalentLevel;
        const auto& records = db.talents()->Items();
        auto record = std::find_if(records.begin(), records.end(),
                                   [&](const TalentData& r) { return r.itemId == entry.talent; });
        if (record != records.end())
            top = std::min(top, db.gamePlus()->GetTalentMaxLevel(
                                    entry.talent, static_cast<int>(record->progression.size())));
        // std::clamp needs a lower bound that is not above the upper one, so a negative maximum
        // from the table is raised to 0 first. With a top of 10, a saved 99 becomes 10 and a saved
        // -3 becomes 0.
        top = std::max(top, 0);
        if (entry.level >= 0 && entry.level <= top) continue;
        const int clamped = std::clamp(entry.level, 0, top);
        engine::Log::Warning(
            engine::Format("Inventory: saved TALENTS gives {0} level {1}, outside 0 to {2}; {3} is used",
                           entry.talent, entry.level, top, clamped));
        entry.level = clamped;
    }
}

// Reports a laboratory table that is out of id order and then limits the saved item levels to what
// the table offers. The table itself is not rearranged, and the level check finds its records by
// id, so it works in either order.
void Inventory::CheckLaboratory() {
    auto& table = *DB::Instance()->laboratory();
    // Callers have long reached an item's status by the id's number: say so when the table's order
    // would make that read another item.
    const auto& items = table.Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (static_cast<size_t>(items[i].itemId) != i) {
            engine::Log::Error(engine::Format(
                "Inventory: the laboratory table{0} lists {1} at position {2}; its items must be in id order "
                "(HEARTS, BERSERK, TOSSABLES, WEAPONS)",
                table.assetPath().empty() ? std::string() : " (" + table.assetPath() + ")", items[i].itemId,
                i));
            // One misplaced item usually puts others out of place too, so the first mismatch
            // stands for them.
            break;
        }
    // A saved level the table no longer has would read past the item's levels.
    for (LaboratoryItemStatus& status : laboratoryStatus.Value()._itemStatuses) {
        auto record = std::find_if(items.begin(), items.end(), [&](const Orvik::Data::LaboratoryItemData& r) {
            return r.itemId == status._itemId;
        });
        // Without a record or without levels there is no range to hold the saved level to, so it
        // stays as it is.
        if (record == items.end() || record->progression.empty()) continue;
        // The level is an index into the progression: five entries allow 0 to 4, and a saved 7
        // becomes 4.
        const int top = static_cast<int>(record->progression.size()) - 1;
        if (status.level >= 0 && status.level <= top) continue;
        const int clamped = std::clamp(status.level, 0, top);
        engine::Log::Warning(engine::Format(
            "Inventory: saved level {0} of hero-base item {1} is outside its levels 0 to {2}; using {3}",
            status.level, status._itemId, top, clamped));
        // In memory only: the store keeps the player's text until the laboratory is next saved.
        status.level = clamped;
    }
}

// --- progress, tutorial and play time ------------------------------------------------------------

namespace {

// Play time is measured with this device stamp, while the energy stamps come from EnergyHelper. A
// difference should be taken between stamps of one kind.
int64_t Now() {
    return TimeManager::Instance()->CurrentDeviceTimestamp();
}

// |a - b|, at most the largest int64_t: a saved stamp from far in the past or future cannot wrap it.
int64_t Distance(int64_t a, int64_t b) {
    int64_t d = 0;
    // The builtin returns true when the difference does not fit. The smallest int64_t fits but has
    // no positive counterpart, so negating it below would overflow; it takes the same way out.
    if (__builtin_sub_overflow(a, b, &d) || d == std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::max();
    return d < 0 ? -d : d;
}

}  // namespace

// One save writes level, wave and fill together. The values are stored as given; their ranges are
// looked at in CheckRanges during the next Setup.
void Inventory::SetCompletion(int level, int wave, float superPunchFill) {
    Completion& c = completion.Value();
    c.level = level;
    c.wave = wave;
    c.superPunchFill = superPunchFill;
    completion.Save();
}

void Inventory::SetStartTimestamp() {
    startTimestamp.SetValue(Now());
}

// Adds the time since the start stamp to the total. With a start at 100, a total of 40 and a
// current stamp of 160, the total becomes 100. A start of 0 adds nothing and merely begins the
// measuring.
void Inventory::IncreaseTotalSeconds() {
    // Differences are absolute, so a start stamp in the future still adds.
    if (startTimestamp.Value() != 0)
        totalSecondsInGame.SetValue(
            SaturatedSum64(totalSecondsInGame.Value(), Distance(Now(), startTimestamp.Value())));
    // Moves the start to now, so the next call does not count the same span again.
    SetStartTimestamp();
}

void Inventory::SetLevelStartTimestamp() {
    levelStartTimestamp.SetValue(Now());
}

// levelTime holds the time already banked, and the start stamp marks a span still running, with 0
// for none. With 90 banked, a start at 1000 and now at 1030 the result is 120. A clock set back
// behind the start adds 0 and takes nothing away.
int64_t Inventory::CurrentLevelTime() {
    if (levelStartTimestamp.Value() == 0) return levelTime.Value();
    return levelTime.Value() + std::max<int64_t>(Now() - levelStartTimestamp.Value(), 0);
}

void Inventory::SaveCurrentLevelTime() {
    levelTime.Value() = CurrentLevelTime();
    engine::Log::Info(engine::Format("save {0} for level {1}", levelTime.Value(), completion.Value().level));
    levelTime.Save();
    // The running span is now part of levelTime. A stamp left in place would make CurrentLevelTime
    // count it a second time, so the time stands still until SetLevelStartTimestamp is called
    // again.
    levelStartTimestamp.SetValue(0);
}

void Inventory::ClearLevelTime() {
    levelTime.SetValue(0);
    // Without this, a span that is still running would go on counting on top of the cleared time.
    levelStartTimestamp.SetValue(0);
}

// Marks the tutorial stages named below as done and writes them with one save. ftueState is a
// separate value and stays unchanged.
void Inventory::SkipTutorial() {
    FTUEStages& s = ftueStages.Value();
    s.abilityScreenExit = s.abilityScreenSelect = s.abilityButton = s.backdash = true;
    s.superpowerButton = s.superpowerScreenExit = s.superpowerScreenSelect = s.superpowerUse = true;
    s.talentsUpgrade = true;
    s.laboratoryBuilding = s.laboratoryButton = s.laboratoryKeys = s.laboratoryTokens = true;
    ftueStages.Save();
}

// Asking also marks: the first call for a location answers true and records it, the next answers
// false, so callers should ask only when they will show the announcer. The bonus location is not
// recorded and answers true each time.
bool Inventory::ShowAnnouncer(LocationID id) {
    if (id == LocationID::BONUS_LOCATION_0) return true;
    auto& shown = shownAnnouncers.Value();
    if (std::find(shown.begin(), shown.end(), id) != shown.end()) return false;
    // Recorded in memory only; SaveAll writes the list.
    shown.push_back(id);
    return true;
}

// --- talents -------------------------------------------------------------------------------------

namespace {

// Gives the entry itself, so the callers below can change its level in place and then save the
// list. A talent without an entry throws, because a made-up level 0 would hide a damaged list.
Inventory::TalentLevel& TalentEntry(std::vector<Inventory::TalentLevel>& talents, TalentData::ItemID talent) {
    for (Inventory::TalentLevel& entry : talents)
        if (entry.talent == talent) return entry;
    throw engine::Exception(engine::Format("talent {0} not found in inventory!", talent));
}

}  // namespace

int Inventory::TalentGetLevel(TalentID talent) {
    return TalentEntry(talents.Value(), talent).level;
}

void Inventory::TalentSetLevel(TalentID talent, int level) {
    // No upper limit applies here; a level beyond the tables is brought back by CheckRanges at the
    // next Setup.
    TalentEntry(talents.Value(), talent).level = level;
    talents.Save();
}

// Does not ask TalentUpgradeLocked, so the caller has to do that before raising the level.
void Inventory::TalentIncreaseLevel(TalentID talent) {
    ++TalentEntry(talents.Value(), talent).level;
    talents.Save();
}

int Inventory::TalentGetSumLevel() const {
    int sum = 0;
    for (const TalentLevel& entry : talents.Value()) sum += entry.level;
    return sum;
}

// True means that the upgrade is not available. blockingStage is 0 unless the level's entry is
// marked as blocked, and it then holds the stage even when that stage has been reached, so callers
// must go by the result first. A talent missing from the save or from the table throws.
bool Inventory::TalentUpgradeLocked(TalentID talent, int& blockingStage) {
    blockingStage = 0;
    const int current = TalentGetLevel(talent);
    // Saves are read leniently: a damaged one may hold any number, and the level indexes the table.
    if (current < 0) {
        engine::Log::Error(engine::Format(
            "Inventory: talent {0} has the saved level {1}; its upgrade stays locked", talent, current));
        return true;
    }
    DB& db = *DB::Instance();
    const auto& records = db.talents()->Items();
    auto record = std::find_if(records.begin(), records.end(),
                               [talent](const TalentData& r) { return r.itemId == talent; });
    if (record == records.end())
        throw engine::Exception(engine::Format("there are no talent {0} in table talents!!!!", talent));

    // At or above the maximum, not only at it: a level set past a shrunk table must stay locked.
    const int maxLevel =
        db.gamePlus()->GetTalentMaxLevel(talent, static_cast<int>(record->progression.size()));
    // With a maximum of 10, level 8 gets past this test and level 9 is locked.
    if (current + 1 >= maxLevel) return true;
    // Beyond the levels set in the data the game-plus rules decide, and nothing blocks.
    if (record->GetGamePlusLevel(current) >= 0) return false;
    // The index relies on the returns above: negative levels have left, and levels beyond the data
    // were answered by the game-plus rule.
    const TalentData::TalentProgression& entry = record->progression[static_cast<size_t>(current)];
    if (!entry.blocked) return false;
    blockingStage = entry.blockingStage;
    // The saved level counts from 0 and the stage from 1. For a blocking stage of 5, level 3 gives
    // 4, which is below 5 and stays locked, while level 4 gives 5 and opens the upgrade.
    return completion.Value().level + 1 < entry.blockingStage;
}

int64_t Inventory::GetTalentTimestamp(TalentID talent) {
    for (const TalentCooldown& entry : talentsCooldowns.Value())
        if (entry.talent == talent) return entry.timestamp;
    throw engine::Exception(engine::Format("talent {0} has no cooldown entry in inventory", talent));
}

// A talent without an entry is passed over without an error, unlike in GetTalentTimestamp, and no
// entry is added for it.
void Inventory::SetTalentTimestamp(TalentID talent, int64_t timestamp) {
    for (TalentCooldown& entry : talentsCooldowns.Value())
        if (entry.talent == talent) entry.timestamp = timestamp;
    talentsCooldowns.Save();
}

// --- abilities and superpowers -------------------------------------------------------------------

namespace {

template <class Id>
bool Holds(const std::vector<Id>& list, Id id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Keeps an owned list free of repeats, which AllSuperpowersGet relies on when it compares counts.
// An id already in the list causes no write.
template <class Id>
void AddOnce(PlayerPrefsData<std::vector<Id>>& list, Id id) {
    if (Holds(list.Value(), id)) return;
    list.Value().push_back(id);
    list.Save();
}

// Answers whether an item was used, and adds an unused row for an id it has not met. A question
// can therefore write to the store and grow the list. While the list is unset, it answers false
// and adds nothing.
template <class Status, class Id>
bool UsedIn(PlayerPrefsData<std::optional<std::vector<Status>>>& usage, Id id) {
    if (!usage.Value()) {
        engine::Log::Warning("too early to query inventory now");
        return false;
    }
    for (const Status& entry : *usage.Value())
        if (entry.id == id) return entry.used;
    usage.Value()->emplace_back(id, false);
    usage.Save();
    return false;
}

// Needs an existing row, which WaitAndSetup or an earlier UsedIn call provides; without one, or
// with the list unset, it throws. An item already marked as used returns early and saves nothing.
template <class Status, class Id>
void SetUsedIn(PlayerPrefsData<std::optional<std::vector<Status>>>& usage, Id id) {
    if (usage.Value())
        for (Status& entry : *usage.Value())
            if (entry.id == id) {
                if (entry.used) return;
                entry.used = true;
                usage.Save();
                return;
            }
    throw engine::Exception(
        engine::Format("Inventory: {0} has no usage entry; ask whether it was used first", id));
}

// An unset list gives false, but a set list with no rows gives true, as std::all_of does for an
// empty range. The rows cover the items of the table and not just the owned ones, so an item the
// player does not own yet also counts as unused.
template <class Status>
bool AllUsedIn(const std::optional<std::vector<Status>>& usage) {
    return usage && std::all_of(usage->begin(), usage->end(), [](const Status& s) { return s.used; });
}

}  // namespace

void Inventory::AbilityAdd(AbilityID id) {
    AddOnce(abilities, id);
}

bool Inventory::AbilityUnlocked(AbilityID id) const {
    return Holds(abilities.Value(), id);
}

bool Inventory::AbilityUsed(AbilityID id) {
    return UsedIn(usedAbilities, id);
}

void Inventory::AbilitySetUsed(AbilityID id) {
    SetUsedIn(usedAbilities, id);
}

bool Inventory::AbilityNotify(AbilityID id) const {
    return Holds(notifyAbilities.Value(), id);
}

bool Inventory::AbilitiesHasUnused() {
    // A copy: asking writes the usage list, whose change handlers may touch the owned list.
    const std::vector<AbilityID> owned = abilities.Value();
    // Stops at the first unused ability, so abilities behind it are not asked about and gain no
    // rows.
    return std::any_of(owned.begin(), owned.end(), [this](AbilityID id) { return !AbilityUsed(id); });
}

bool Inventory::AllAbilitiesUsed() const {
    return AllUsedIn(usedAbilities.Value());
}

void Inventory::SuperpowerAdd(SuperpowerID id) {
    AddOnce(superpowers, id);
}

bool Inventory::SuperpowerUnlocked(SuperpowerID id) const {
    return Holds(superpowers.Value(), id);
}

bool Inventory::SuperpowerUsed(SuperpowerID id) {
    return UsedIn(usedSuperpowers, id);
}

void Inventory::SuperpowerSetused(SuperpowerID id) {
    SetUsedIn(usedSuperpowers, id);
}

bool Inventory::SuperpowerNotify(SuperpowerID id) const {
    return Holds(notifySuperpower.Value(), id);
}

bool Inventory::SuperpowersHasUnused() {
    // A copy for the same reason as in AbilitiesHasUnused: the questions below can write the usage
    // list.
    const std::vector<SuperpowerID> owned = superpowers.Value();
    return std::any_of(owned.begin(), owned.end(), [this](SuperpowerID id) { return !SuperpowerUsed(id); });
}

// Tells whether the player owns each superpower that is not an in-app purchase. Purchased ones are
// left out of both counts, so they cannot stand in for a missing one: with 6 free superpowers,
// owning 5 of them and 2 bought ones gives 5 against 6 and false.
bool Inventory::AllSuperpowersGet() {
    auto& table = *DB::Instance()->superpowers();
    int free = 0;
    for (SuperpowerID id : AscendingValues<SuperpowerID>())
        if (id != SuperpowerID::NONE && !table.GetItem(id).inappPurchase) ++free;
    int ownedFree = 0;
    for (SuperpowerID id : superpowers.Value())
        if (!table.GetItem(id).inappPurchase) ++ownedFree;
    return ownedFree >= free;
}

// Explicit instantiation: the members of Singleton<Inventory> are generated in this source file,
// where Inventory is a complete type.
template class Singleton<Inventory>;
