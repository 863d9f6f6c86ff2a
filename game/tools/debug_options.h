#pragma once

#include "game/data/ability_data.h"
#include "game/data/superpower_data.h"
#include "game/data/talent_data.h"

// The developer's options object of the debug console: its members are the console's buttons,
// toggles and numbers (AddToConsole), each acting on the running game and its save at once. Two
// static operations serve a full reset of the game, which start-up runs as well: stop the
// tutorial slow-down, then drop the services that outlive scene loads. A full reset runs, in this
// order: StopTimeScaleTween, delete every saved preference, DestroyPersistentObjects, load a
// scene alone.
class DebugOptions {
public:
    using AbilityID = Orvik::Data::AbilityData::ItemID;
    using TalentID = Orvik::Data::TalentData::ItemID;

    // Whether options that change the game's state (gives, unlocks, screens on demand) may be
    // offered: in a build with assertions, and under the debug profiles of either edition. A
    // profile resource that names no environment counts as a shipped build, with an error line.
    static bool CheatsAllowed();
    // Whether this build keeps its assertions (built without NDEBUG). Tests clear it to play a
    // release build; reset between tests.
    static bool assertionsBuild;

    // The one options object, made on first use; its fields reset between tests.
    static DebugOptions& Options();
    // Puts every member on the console under its own name, when cheats are allowed; nothing
    // otherwise. The entries live as long as the process (a second call replaces them).
    static void AddToConsole();

    // Tester's gives, each logged "Test: give {0}". An ability becomes owned and selected in the
    // save; once the running level's hero holds its combo counter (its loadout is built) the hero
    // also gets it at once, which levels up a copy it holds.
    static void GiveAbility(AbilityID id);
    // Owned, selected and a full meter carried into the next level; with a hero its meter is full
    // now and the super-punch button, which hides itself while none is selected, shows again.
    static void GiveSuperpower(Orvik::Data::SuperpowerData::ItemID id);

    // Kills the hero controls' time-scale tween without completing it, when one runs, and sets
    // the engine's time scale to 1.
    static void StopTimeScaleTween();
    // Destroys the save, the analytics aggregator and the store manager (at the end of the
    // frame) and forgets their instances; clears the publisher SDK, so that it starts from
    // nothing when it is next initialised. The next access to each makes a new one, which reads
    // the preferences store afresh.
    static void DestroyPersistentObjects();

    // --- members: "Polygon", "FTUE", "A/B Testing", "A/B Analytics" ---
    void GoToPolygon();
    void GoToGame();
    void SkipTutorial();
    // The default group is written after the store is emptied, so that the fresh start keeps it.
    void RestartGame();
    int ABGroup() const;
    void NewABGroupVersion() { ChangeABGroup(1); }
    void DefaultABGroupVersion() { ChangeABGroup(0); }
    bool AnalyticsEnabled() const;

    // --- "Abilities", "Purchases", "Superpowers", "Skins" ---
    // Members that act on the hero or the enemies warn and do nothing without a running level.
    void AddAbility();
    void SuperPunch();
    void UnlockAllAbilities();
    void ShowNoInternet();
    // Buys record PurchaseNumber through the store, as a player's tap would.
    void Purchase();
    // The quest screen's reward flights, for checking them by hand.
    void TestRewards();
    int PurchaseNumber() const { return _purchaseNumber; }
    void SetPurchaseNumber(int value) { _purchaseNumber = value; }
    // The store id of record PurchaseNumber; empty, with an error line, when there is none.
    std::string PurchaseProductId() const;
    bool IsAlwaysFill() const;
    void SetIsAlwaysFill(bool value);
    void UnlockAllSuperpowers();
    void UnlockGameOnlySuperpowers();
    void UnlockGameOnlyMinusSuperpowers();
    void UnlockAllSkins();

    // --- "God Mode", "Resources" ---
    bool IsInvulnerable() const;
    void SetIsInvulnerable(bool value);
    void KillThemAll();
    void Die();
    // Reads the saved amount; a write ADDS the value (a negative one subtracts).
    int Coins() const;
    void SetCoins(int add);
    int Keys() const;
    void SetKeys(int add);
    int Tokens() const;
    void SetTokens(int add);

    // --- "Talents" ---
    int AllTalents() const { return _talentLevel; }
    void SetAllTalents(int level) { _talentLevel = level; }
    void SetAllTalentsLevel();
    void SetHealthTalentLevel();
    void Power();
    void AttackSpeed();
    void SkipAllSeconds();
    void SkipPower();
    void SkipAttackSpeed();
    void SkipHealth();
    // Hits left in that punch state, 0 without a hero or in another state.
    int Weapon() const;
    void SetWeapon(int value);
    int Berserk() const;
    void SetBerserk(int value);

    // --- "Notifications", "Completion", "Ads", "Profiling" ---
    void Shedule1();
    void Shedule2();
    void Shedule3();
    int LocationIdx() const { return _levelIdx; }
    // Then re-applies the wave, clamped against the new level.
    void SetLocationIdx(int level);
    int Wave() const { return _waveIdx; }
    // Clamped to 0 ... the number of waves of level LocationIdx.
    void SetWave(int wave);
    void SetCompletion();
    bool HasAds() const;
    void SetHasAds(bool value);
    bool AdsAvailable() const;
    void SetAdsAvailable(bool value);
    bool EnableUI() const;
    void SetEnableUI(bool value);
    bool EnableAllLogs() const;
    void SetEnableAllLogs(bool value);
    bool EnableShadows() const;
    void SetEnableShadows(bool value);
    bool OcclusionCulling() const;
    void SetOcclusionCulling(bool value);
    bool ReplacedHUD() const { return _replacedHUD; }
    // On: remembers each replaceable HUD image's sprite and shows the replacement; off: gives
    // back what was remembered (nothing when nothing was).
    void SetReplacedHUD(bool value);

    AbilityID Ability = static_cast<AbilityID>(0);
    int _purchaseNumber = 0;
    int _talentLevel = 10;
    int _levelIdx = 1;
    int _waveIdx = 1;
    bool _replacedHUD = false;

private:
    void ChangeABGroup(int abGroup);
    void SetTalents(std::initializer_list<TalentID> talents);
    void SkipCooldowns(std::initializer_list<TalentID> talents);
    // The superpowers table's records of this list made owned and shown; then the scene reloads.
    void UnlockSuperpowers(bool gameOnly, bool minusLast);
};
