#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/utility/singleton.h"
#include "game/data/ability_data.h"
#include "game/data/enemies_data.h"
#include "game/data/location_data.h"
#include "game/data/purchase_key.h"
#include "game/data/skin_data.h"
#include "game/data/superpower_data.h"
#include "game/save/boosters_status.h"
#include "game/save/inventory_analytics.h"
#include "game/save/inventory_records.h"
#include "game/save/laboratory_status.h"
#include "game/save/player_prefs_data.h"
#include "game/save/runtime_skin_status.h"
#include "game/save/weekend_offer_status.h"

// The player's save: one saved value per key of the preferences store, each written the moment
// it is set (records and lists are changed in place, then saved). Every other part of the game
// reads and changes the player's state through these fields and operations.
//
// Set-up has two steps. Setup makes every value and fills the lists that must never be empty; the
// save is usable at once. Once the analytics settings are complete, WaitAndSetup refreshes what
// the tables decide, builds the usage lists, migrates older saves, stamps the first start and
// keeps the save across scene loads.
//
// A save written by a newer build is refused: Setup logs "Cannot migrate {0}->{1}", writes nothing
// (then or later) and StartupRefused() tells start-up not to go on.
class Inventory : public Singleton<Inventory> {
public:
    using TalentLevel = inventory_records::TalentLevel;
    using TalentCooldown = inventory_records::TalentCooldown;
    using Completion = inventory_records::Completion;
    using FTUEState = inventory_records::FTUEState;
    using FTUEStages = inventory_records::FTUEStages;
    using AbilityUsageStatus = inventory_records::AbilityUsageStatus;
    using SuperpowerUsageStatus = inventory_records::SuperpowerUsageStatus;
    using AbilityItemData = inventory_records::AbilityItemData;
    using LocationAnnouncerStatus = inventory_records::LocationAnnouncerStatus;
    using BoostersStatus = inventory_records::BoostersStatus;
    using Booster = inventory_records::Booster;
    using AudioStatus = inventory_records::AudioStatus;
    using Analytics = inventory_records::Analytics;
    using WeekendOfferStatus = inventory_records::WeekendOfferStatus;
    using LaboratoryStatus = inventory_records::LaboratoryStatus;
    using LaboratoryItemStatus = inventory_records::LaboratoryItemStatus;

    using AbilityID = Orvik::Data::AbilityData::ItemID;
    using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;
    using SkinID = Orvik::Data::SkinData::ItemID;
    using LocationID = Orvik::Data::LocationData::ItemID;
    using TalentID = Orvik::Data::TalentData::ItemID;

    // The A/B group a new player falls back to.
    // Start-up has got past the publisher SDK (AnalyticsAggregator::isSettingsComplit is this
    // flag): the second set-up step waits for it. Kept here, so that the save includes no service.
    static bool settingsComplete;
    static int defaultAbGroupSprint19;
    static int defaultAbGroupSprint20;

    // Saved values, in declaration order. Keys and defaults are in Setup.
    PlayerPrefsData<int> SaveVersion;  // made by Migrate
    PlayerPrefsData<int> Point;
    PlayerPrefsData<int> Coins;
    PlayerPrefsData<int> Keys;
    PlayerPrefsData<int> Tokens;
    PlayerPrefsData<int> Energy;
    PlayerPrefsData<int> Gems;
    PlayerPrefsData<std::vector<LocationID>> shownAnnouncers;
    PlayerPrefsData<Completion> completion;
    PlayerPrefsData<std::vector<TalentLevel>> talents;
    PlayerPrefsData<std::vector<TalentCooldown>> talentsCooldowns;
    PlayerPrefsData<FTUEState> ftueState;
    PlayerPrefsData<std::vector<AbilityID>> abilities;
    PlayerPrefsData<std::vector<AbilityID>> abilitiesStash;
    PlayerPrefsData<AbilityID> selectedAbility;
    // Absent until the second set-up step builds it.
    PlayerPrefsData<std::optional<std::vector<AbilityUsageStatus>>> usedAbilities;
    PlayerPrefsData<std::vector<AbilityID>> notifyAbilities;
    PlayerPrefsData<std::vector<SuperpowerID>> notifySuperpower;
    PlayerPrefsData<std::vector<AbilityItemData>> abilitiesData;
    PlayerPrefsData<std::vector<SuperpowerID>> superpowers;
    PlayerPrefsData<SuperpowerID> selectedSuperpower;
    // Absent until the second set-up step builds it.
    PlayerPrefsData<std::optional<std::vector<SuperpowerUsageStatus>>> usedSuperpowers;
    PlayerPrefsData<SkinID> selectedSkin;
    PlayerPrefsData<std::vector<RuntimeSkinStatus>> skinsStatus;
    PlayerPrefsData<LaboratoryStatus> laboratoryStatus;
    // Unix seconds. Stored texts written as 32-bit numbers read the same; held as 64-bit so that
    // the refill keeps working past January 2038.
    PlayerPrefsData<int64_t> lastEnergyUse;
    PlayerPrefsData<int64_t> lastEnergyAdUse;
    PlayerPrefsData<FTUEStages> ftueStages;
    PlayerPrefsData<int> LevelLastSuperpowerOpened;
    PlayerPrefsData<int64_t> InterstitialTimestamp;
    PlayerPrefsData<bool> NoAds;
    PlayerPrefsData<bool> OfferNoAds;
    PlayerPrefsData<bool> rateUsShown;
    PlayerPrefsData<int64_t> starterPackStartedTime;
    PlayerPrefsData<int64_t> starterPackLastChanceTime;
    PlayerPrefsData<bool> starterPackHidden;
    PlayerPrefsData<int64_t> lastLoginTime;
    PlayerPrefsData<std::vector<Orvik::Data::PurchaseKey>> purchaseKeys;
    PlayerPrefsData<int> interstitialsCoint;
    PlayerPrefsData<int> rewardedVideosCount;
    PlayerPrefsData<int64_t> totalSecondsInGame;
    PlayerPrefsData<int64_t> startTimestamp;
    PlayerPrefsData<int64_t> levelStartTimestamp;
    PlayerPrefsData<int64_t> levelTime;
    PlayerPrefsData<std::vector<LocationAnnouncerStatus>> locationAnnouncers;
    PlayerPrefsData<std::vector<Orvik::Data::EnemiesData::ItemID>> openedEnemies;
    // Absent until the second set-up step replaces it from the superpowers table.
    PlayerPrefsData<std::optional<std::vector<int>>> superpowersDeltas;
    PlayerPrefsData<float> currentBoost;
    PlayerPrefsData<int> superpowersShown;
    PlayerPrefsData<BoostersStatus> boosterStatus;
    PlayerPrefsData<AudioStatus> audioStatus;
    PlayerPrefsData<Analytics> analytics;
    PlayerPrefsData<int> ABGroupSprint19;
    PlayerPrefsData<int> ABGroupSprint20;
    PlayerPrefsData<int> levelStartInterstitial;
    PlayerPrefsData<WeekendOfferStatus> weekendOfferStatus;
    PlayerPrefsData<std::vector<std::string>> questRewards;
    // Coins and tokens granted with a flight and not yet arrived at their counter: each flying
    // share moves from here into the balance when it lands, and what a reload cut short is
    // settled at the next start.
    PlayerPrefsData<int> CoinsInFlight;
    PlayerPrefsData<int> TokensInFlight;
    // The store's transaction ids of every purchase granted: a purchase the store delivers again
    // (at a start, in a restore) grants nothing a second time.
    PlayerPrefsData<std::vector<std::string>> purchaseTransactions;

    // Run-only: presses of the superpower button in this run.
    int superpunchUses = 0;
    // Set by the loading screen when it has finished; cleared when the game returns to the menu.
    bool loadedFromLoadingScene = false;

    // The first set-up step, run once when the singleton is made.
    void Setup() override;
    // The second set-up step, run once the analytics settings are complete.
    void WaitAndSetup();
    // Editor button: writes 49 of the values one after the other.
    void SaveAll();

    // Skin reconciliation, then the version steps up to the current version. Throws
    // engine::Exception "Cannot migrate {0}->{1}" for a newer save, having written nothing.
    void Migrate();
    // Brings the skin statuses in line with the skins table, by id: statuses of skins the table no
    // longer has are dropped (the worn one falls back to STANDARD), skins without a status get a
    // locked one, and every status that still matches is kept.
    void DoSkinMigration();
    void DoGenericMigration() { DoSkinMigration(); }

    // True when the save was written by a newer build: start-up must stop, showing StartupError().
    bool StartupRefused() const { return !startupError_.empty(); }
    const std::string& StartupError() const { return startupError_; }

    // Flights. Park puts an amount granted with a flight aside (nothing for 0 or less); Land
    // moves one arrived share of it into the balance, both in one write; Settle credits
    // whatever is still parked (a flight a reload cut short).
    void ParkCoinsInFlight(int amount);
    void ParkTokensInFlight(int amount);
    void LandCoins(int amount);
    void LandTokens(int amount);
    void SettleInFlight();

    // Skins.
    // The one status with that id, or null. Throws when several have it.
    RuntimeSkinStatus* GetSkinStatus(SkinID id);
    // Moves `selected` from the worn skin's status to that of id and writes both values. Both
    // skins must have a status.
    void SetSelectedSkin(SkinID id);
    void SetSkinUnlocked(SkinID id);

    // Energy.
    // One energy (up to the cap) and a new refill reference time; both written.
    void EnergyAdd();
    // The cost of a level (not below 0) and a new reference time; both written.
    void EnergySpend();
    // The rewarded video's energy (up to the cap) and the video's time stamp; both written.
    void EnergyAddFromAd();

    // Progress, tutorial and play time. Times are the device's Unix seconds.
    // Stores the three values into `completion` and writes it.
    void SetCompletion(int level, int wave, float superPunchFill);
    void SetStartTimestamp();
    // Banks the play time since the start stamp, then stamps a new start. Nothing is banked while
    // no measurement runs (a start stamp of 0): that would count the whole time since 1970.
    void IncreaseTotalSeconds();
    void SetLevelStartTimestamp();
    // The level time banked so far plus the running measurement. With no measurement running it
    // is the banked time alone; a clock set back adds nothing.
    int64_t CurrentLevelTime();
    // Folds the running measurement into `levelTime` and stops it.
    void SaveCurrentLevelTime();
    void ClearLevelTime();
    // Marks thirteen tutorial stages as done.
    void SkipTutorial();
    // True the first time for a location (remembered in memory only), always for the bonus one.
    bool ShowAnnouncer(LocationID id);

    // Talents. The level operations throw "talent {0} not found in inventory!" for a talent
    // missing from the save, leaving it unchanged.
    int TalentGetLevel(TalentID talent);
    void TalentSetLevel(TalentID talent, int level);
    void TalentIncreaseLevel(TalentID talent);
    int TalentGetSumLevel() const;
    // Whether the next upgrade of the talent is locked, and the completed-level count it waits for
    // (0 when it waits for none). A talent at or above its maximum level is locked. Throws
    // "there are no talent {0} in table talents!!!!" for a talent without a table record.
    bool TalentUpgradeLocked(TalentID talent, int& blockingStage);
    // Unix seconds of the talent's last upgrade paid by a rewarded video (0 for none).
    int64_t GetTalentTimestamp(TalentID talent);
    // On every entry of the talent; writes the list even when none matched.
    void SetTalentTimestamp(TalentID talent, int64_t timestamp);

    // Abilities: owned, selected, looked at, flagged as new, video progress.
    void AbilityAdd(AbilityID id);
    bool AbilityUnlocked(AbilityID id) const;
    // Whether the player has looked at the owned ability. An ability without a usage entry gets
    // one (written); before the second set-up step has built the list: a warning and false.
    bool AbilityUsed(AbilityID id);
    // The entry must exist (AbilityUsed makes it).
    void AbilitySetUsed(AbilityID id);
    bool AbilityNotify(AbilityID id) const;
    bool AbilitiesHasUnused();
    bool AllAbilitiesUsed() const;

    // Superpowers, the same way.
    void SuperpowerAdd(SuperpowerID id);
    bool SuperpowerUnlocked(SuperpowerID id) const;
    bool SuperpowerUsed(SuperpowerID id);
    void SuperpowerSetused(SuperpowerID id);
    bool SuperpowerNotify(SuperpowerID id) const;
    bool SuperpowersHasUnused();
    // Whether every superpower not sold for money is owned.
    bool AllSuperpowersGet();

    // Talent levels a save may hold: far beyond what play reaches, short of overflowing a sum.
    static constexpr int kMaxTalentLevel = 10000;

private:
    // What the save needs of the laboratory table, checked when the save meets it.
    void CheckLaboratory();
    // Stored values no game writes (a negative energy, an unknown talent, a level of two billion)
    // are put back in range in memory, each with a line naming its key; the store keeps the text
    // until the value is next written.
    void CheckRanges();
    void KeepTheStandardSkin();

    std::string startupError_;
};

// Compiled once, in inventory.cpp, not again in every unit that asks for the service.
extern template class Singleton<Inventory>;
