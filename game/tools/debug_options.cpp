/*
 * Puts the game's cheats and test switches on the debug console and carries them out. AddToConsole
 * registers each entry once CheatsAllowed agrees, and an entry calls its member on the one lazily
 * made DebugOptions object. Most members write to the save or to a static switch, and those that
 * need a hero, a level or the interface look it up at each call and do nothing without it. Unlocks
 * reload the active scene after the save is changed. The two full resets wipe the prefs, write the
 * A/B group, destroy the lasting services and load the start scene, in that order.
 */
#include "game/tools/debug_options.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_enabled.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/image.h"
#include "game/abilities/ability.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/attack_type.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/table_abilities.h"
#include "game/data/table_progression.h"
#include "game/data/table_purchases.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"
#include "game/data/table_talents.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/environment_manager.h"
#include "game/services/notifications/notification_manager.h"
#include "game/services/shop_manager.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/popup_no_internet.h"
#include "game/ui/screen_quests.h"
#include "game/ui/ui_manager.h"
#include "platform/debug/debug_console.h"
#include "platform/publisher/publisher_sdk.h"

#ifdef NDEBUG
bool DebugOptions::assertionsBuild = false;
#else
bool DebugOptions::assertionsBuild = true;
#endif

namespace {

std::unique_ptr<DebugOptions> options;

// Repeats the starting values above, so the two preprocessor branches have to stay in step.
// Dropping the object as well makes the next Options() call build one with fresh fields.
engine::StaticReset resetAssertionsBuild{[] {
#ifdef NDEBUG
    DebugOptions::assertionsBuild = false;
#else
    DebugOptions::assertionsBuild = true;
#endif
    options.reset();
}};

// Instance is asked first because the game object can only be reached through it; ResetInstance
// then lets go of the pointer, so the next Instance call does not return the destroyed service.
template <class T>
void DestroyService() {
    engine::Destroy(T::Instance()->gameObject());
    T::ResetInstance();
}

// The running level's hero, when there is one.
Orvik::RuntimeFlow::Character* LevelHero() {
    // Null without a runtime, without a current level or without a hero in it, so callers need
    // just one test.
    Runtime* runtime = Runtime::Instance();
    auto* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

// The hero of a running level, or a warning naming the member that needed one.
Orvik::RuntimeFlow::Character* HeroFor(const char* member) {
    Orvik::RuntimeFlow::Character* hero = LevelHero();
    if (!hero)
        engine::Log::Warning(std::string("DebugOptions: ") + member + " needs a running level with a hero");
    return hero;
}

// Asks for less than HeroFor: a level whose hero is missing still passes.
Orvik::RuntimeFlow::Location* LocationFor(const char* member) {
    Runtime* runtime = Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    if (!location) engine::Log::Warning(std::string("DebugOptions: ") + member + " needs a running level");
    return location;
}

void LoadAlone(const std::string& scene) {
    SceneLoader::Instance()->GoToScene(scene, engine::LoadSceneMode::Single);
}

void ReloadActive() {
    SceneLoader::Instance()->ReloadActiveScene();
}

bool ActiveSceneIs(const std::string& name) {
    return engine::SceneManager::GetActiveScene().name() == name;
}

// Hits left in that punch state; 0 without a hero or in another state.
int HitsIn(Orvik::RuntimeFlow::CharacterStatePunches state) {
    Orvik::RuntimeFlow::Character* hero = LevelHero();
    return hero && hero->PunchState() == state ? hero->DropPunchCount() : 0;
}

// The ads manager of the scene, when there is one: the toggles must not make a service.
Orvik::Ads::AdsManager* LiveAds() {
    return engine::FindObjectOfType<Orvik::Ads::AdsManager>();
}

Orvik::UI::UIManager* LiveUI() {
    return engine::FindObjectOfType<Orvik::UI::UIManager>();
}

engine::Camera* RigCamera() {
    Eye* eye = engine::FindObjectOfType<Eye>();
    return eye ? eye->Camera() : nullptr;
}

}  // namespace

// The reference lasts only until the static reset above, so it should be asked for anew and not
// kept.
DebugOptions& DebugOptions::Options() {
    if (!options) options = std::make_unique<DebugOptions>();
    return *options;
}

// A build with assertions passes without looking at the profile. Any other needs one of the two
// debug profiles, and a profile that cannot be read counts as a refusal.
bool DebugOptions::CheatsAllowed() {
    if (assertionsBuild) return true;
    using Name = Orvik::EnvironmentManager::EnvironmentName;
    try {
        const Name profile = Orvik::EnvironmentManager::currentProfile();
        return profile == Name::GENERAL_DEBUG || profile == Name::CHINESE_DEBUG;
    } catch (const engine::Exception& e) {
        engine::Log::Error(std::string("DebugOptions: ") + e.what() + "; no cheats");
        return false;
    }
}

// Writes the save first and then brings a running hero up to date, so the ability is kept even
// where the later steps return early.
void DebugOptions::GiveAbility(Orvik::Data::AbilityData::ItemID id) {
    using Orvik::Data::AbilityData;
    Inventory* inventory = Inventory::Instance();
    inventory->AbilityAdd(id);
    inventory->selectedAbility.SetValue(id);
    engine::Log::Info(engine::Format("Test: give {0}", id));
    Orvik::RuntimeFlow::Character* hero = LevelHero();
    if (!hero) return;
    // Before its loadout the hero takes the selection from the save, like any other.
    const bool loaded = std::any_of(hero->Abilities().begin(), hero->Abilities().end(), [](const auto& held) {
        // Holding COMBO_COUNTER is taken as the sign that the loadout has run; a loadout without
        // it would make this cheat write only the save.
        return held->abilityID == AbilityData::ItemID::COMBO_COUNTER;
    });
    if (!loaded) return;
    const AbilityData& record = Orvik::Data::DB::Instance()->abilities()->GetItem(id);
    // The record's asset is of a more general type, so the cast gives null both for an empty
    // reference and for an asset that is no ability.
    auto* asset = dynamic_cast<Orvik::RuntimeFlow::Ability*>(record.so.get());
    if (!asset) {
        engine::Log::Error(engine::Format("DebugOptions: ability {0} has no ability asset; only saved", id));
        return;
    }
    hero->AddAbility(asset, id);
}

void DebugOptions::GiveSuperpower(Orvik::Data::SuperpowerData::ItemID id) {
    Inventory* inventory = Inventory::Instance();
    inventory->SuperpowerAdd(id);
    inventory->selectedSuperpower.SetValue(id);
    // A copy is taken because SetCompletion wants all three values. Level 4 and wave 2 go back in
    // unchanged, and only the third becomes 1.
    const Inventory::Completion carried = inventory->completion.Value();
    inventory->SetCompletion(carried.level, carried.wave, 1);
    engine::Log::Info(engine::Format("Test: give {0}", id));
    // Meter and button belong to a running level. Where they exist they are made ready at once;
    // elsewhere the save alone is changed.
    if (Orvik::RuntimeFlow::Character* hero = LevelHero())
        if (Orvik::RuntimeFlow::SuperPunchMeter* meter = hero->superPunchMeter()) meter->SetFull();
    if (ButtonSuperPunch* button = ButtonSuperPunch::Instance.get()) button->gameObject()->SetActive(true);
}

void DebugOptions::StopTimeScaleTween() {
    // The tween has to end before the scale is reset, or its next step could overwrite the 1.
    // Without the controls screen the reset alone is enough.
    if (auto* controls = engine::FindObjectOfType<Orvik::UI::ScreenControls>())
        if (controls->timeTween.IsActive()) controls->timeTween.Kill(false);
    engine::Time::SetTimeScale(1);
}

// Both callers make their last write through the old Inventory before this and load the "Loading"
// scene after it. Code placed after the call must not use a pointer to these services taken
// earlier.
void DebugOptions::DestroyPersistentObjects() {
    DestroyService<Inventory>();
    DestroyService<Orvik::Analytics::AnalyticsAggregator>();
    platform::PublisherSdk::Instance().Clear();
    DestroyService<Orvik::Purchasing::ShopManager>();
}

// --- members ---------------------------------------------------------------------------------

void DebugOptions::GoToPolygon() {
    // Does nothing in the scene itself, so a tap there does not restart it.
    if (!ActiveSceneIs("Polygon")) LoadAlone("Polygon");
}

void DebugOptions::GoToGame() {
    if (!ActiveSceneIs("Menu")) LoadAlone("Menu");
}

// The time scale is global and outlives the scene, so it is put back to 1 before the menu loads.
void DebugOptions::SkipTutorial() {
    StopTimeScaleTween();
    Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
    LoadAlone("Menu");
}

void DebugOptions::RestartGame() {
    StopTimeScaleTween();
    // Comes before the group is written, since it would wipe that value too.
    engine::Prefs::DeleteAll();
    // Through the save that is about to go, as the start-up's wipe writes its group: once it is
    // dropped, a new one in this frame would find the dying object.
    Inventory::Instance()->ABGroupSprint20.SetValue(Inventory::defaultAbGroupSprint20);
    // The console shows the group as a number and is told to read it again.
    platform::DebugConsole::NotifyChanged("ABGroup");
    DestroyPersistentObjects();
    LoadAlone("Loading");
}

int DebugOptions::ABGroup() const {
    return Inventory::Instance()->ABGroupSprint20.Value();
}

void DebugOptions::ChangeABGroup(int abGroup) {
    // Choosing the current group must cost nothing, as everything below wipes the save.
    if (abGroup == Inventory::Instance()->ABGroupSprint20.Value()) return;
    StopTimeScaleTween();
    engine::Prefs::DeleteAll();
    // The group goes in before the save is dropped, for the reason RestartGame gives.
    Inventory::Instance()->ABGroupSprint20.SetValue(abGroup);
    DestroyPersistentObjects();
    // Written straight to the prefs and after DeleteAll, so the value is there for the analytics
    // service made after the reload.
    engine::Prefs::SetInt(Orvik::Analytics::AnalyticsAggregator::SpecificABGroupKey, abGroup);
    // The tables are not among the services destroyed above, so the live object has to be told its
    // new group.
    Orvik::Data::DB::Instance()->Group = abGroup;
    platform::DebugConsole::NotifyChanged("ABGroup");
    LoadAlone("Loading");
}

bool DebugOptions::AnalyticsEnabled() const {
    return Orvik::Analytics::AnalyticsAggregator::canSendAnalytics;
}

// Gives the chosen ability to the running hero without writing the save here, unlike GiveAbility.
void DebugOptions::AddAbility() {
    engine::Log::Info("add ability " + engine::EnumToString(Ability));
    Orvik::RuntimeFlow::Character* hero = HeroFor("AddAbility");
    if (!hero) return;
    auto& table = *Orvik::Data::DB::Instance()->abilities();
    // Searches the records by hand, so an ability with no record ends in the warning below
    // together with one that has no asset.
    const auto record = std::find_if(table.Items().begin(), table.Items().end(),
                                     [this](const auto& item) { return item.itemId == Ability; });
    auto* asset = record == table.Items().end()
                      ? nullptr
                      : dynamic_cast<Orvik::RuntimeFlow::Ability*>(record->so.get());
    if (!asset) {
        engine::Log::Warning(
            engine::Format("DebugOptions: ability {0} has no ability asset; nothing added", Ability));
        return;
    }
    hero->AddAbility(asset, Ability, false, -1);
}

void DebugOptions::SuperPunch() {
    Orvik::RuntimeFlow::Character* hero = HeroFor("SuperPunch");
    if (!hero) return;
    // A hero may have no meter, and then nothing happens.
    if (Orvik::RuntimeFlow::SuperPunchMeter* meter = hero->superPunchMeter())
        meter->fill = meter->nextFill = 1;
}

void DebugOptions::UnlockAllAbilities() {
    Inventory* inventory = Inventory::Instance();
    for (const auto& record : Orvik::Data::DB::Instance()->abilities()->Items())
        inventory->AbilityAdd(record.itemId);
    // The save alone has changed so far; the reload lets the scene build itself from it.
    ReloadActive();
}

void DebugOptions::ShowNoInternet() {
    if (Orvik::UI::UIManager* ui = LiveUI()) ui->ShowPopup<Orvik::UI::PopupNoInternet>();
}

void DebugOptions::Purchase() {
    const std::string id = PurchaseProductId();
    // An empty id means the number was out of range, which PurchaseProductId has already logged.
    if (!id.empty()) Orvik::Purchasing::ShopManager::Instance()->PurchaseProductWithID(id);
}

void DebugOptions::TestRewards() {
    Orvik::UI::UIManager* ui = LiveUI();
    auto* quests = ui ? ui->GetScreen<Orvik::UI::ScreenQuests>() : nullptr;
    if (!quests) {
        engine::Log::Warning("DebugOptions: Test rewards needs the menu's quest screen");
        return;
    }
    quests->TestRewards();
}

// The number is a zero-based position in the purchases table. With 12 records 0 to 11 are valid,
// while -1 and 12 log an error and give an empty string.
std::string DebugOptions::PurchaseProductId() const {
    auto& items = Orvik::Data::DB::Instance()->purchases()->Items();
    if (_purchaseNumber < 0 || static_cast<size_t>(_purchaseNumber) >= items.size()) {
        engine::Log::Error(
            engine::Format("DebugOptions: PurchaseNumber {0} is outside the purchases table's {1} "
                           "records; nothing is bought",
                           _purchaseNumber, items.size()));
        return {};
    }
    return items[static_cast<size_t>(_purchaseNumber)].Id();
}

bool DebugOptions::IsAlwaysFill() const {
    return Orvik::RuntimeFlow::SuperPunchMeter::isAlwaysFill;
}

// The switch is static on the meter class, so it can be set with no level running and holds for
// meters made later.
void DebugOptions::SetIsAlwaysFill(bool value) {
    Orvik::RuntimeFlow::SuperPunchMeter::isAlwaysFill = value;
}

// Works out the list first, because its size is saved as well as its items. For a table of A, B
// and C with B an in-app purchase, gameOnly leaves A and C; minusLast then leaves A, and
// superpowersShown becomes 1. Nothing is taken away here, so superpowers held before stay.
void DebugOptions::UnlockSuperpowers(bool gameOnly, bool minusLast) {
    std::vector<Orvik::Data::SuperpowerData::ItemID> ids;
    for (const auto& record : Orvik::Data::DB::Instance()->superpowers()->Items())
        if (!gameOnly || !record.inappPurchase) ids.push_back(record.itemId);
    // The empty test matters: pop_back on an empty vector is undefined.
    if (minusLast && !ids.empty()) ids.pop_back();
    Inventory* inventory = Inventory::Instance();
    inventory->superpowersShown.SetValue(static_cast<int>(ids.size()));
    for (auto id : ids) inventory->SuperpowerAdd(id);
    ReloadActive();
}

void DebugOptions::UnlockAllSuperpowers() {
    UnlockSuperpowers(false, false);
}

void DebugOptions::UnlockGameOnlySuperpowers() {
    UnlockSuperpowers(true, false);
}

void DebugOptions::UnlockGameOnlyMinusSuperpowers() {
    UnlockSuperpowers(true, true);
}

// Goes through the statuses in the save, not through the table: a status whose skin the table
// lacks is left alone, and a table skin without a status gets none.
void DebugOptions::UnlockAllSkins() {
    auto& table = *Orvik::Data::DB::Instance()->skins();
    Inventory* inventory = Inventory::Instance();
    for (RuntimeSkinStatus& status : inventory->skinsStatus.Value()) {
        const bool listed = std::any_of(table.Items().begin(), table.Items().end(),
                                        [&](const auto& record) { return record.itemId == status.skinId; });
        if (!listed) continue;
        status.found = true;
        // Unlocked but not yet seen, like a skin newly found.
        status.seen = false;
        status.unlocked = true;
    }
    // The statuses were changed in place, so one save after the loop covers them all.
    inventory->skinsStatus.Save();
    ReloadActive();
}

bool DebugOptions::IsInvulnerable() const {
    return Orvik::RuntimeFlow::Character::IsInvulnerable().Value();
}

// The value belongs to the class and not to a hero, so it can be switched in the menu before a
// level starts.
void DebugOptions::SetIsInvulnerable(bool value) {
    Orvik::RuntimeFlow::Character::IsInvulnerable().SetValue(value);
}

void DebugOptions::KillThemAll() {
    Orvik::RuntimeFlow::Location* location = LocationFor("KillThemAll");
    if (!location) return;
    // A copy: a killed enemy leaves the level's list.
    const auto enemies = location->Enemies();
    for (const auto& ref : enemies)
        if (auto* enemy = ref.get())
            enemy->AddDamage(100000, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, true, true);
}

void DebugOptions::Die() {
    Orvik::RuntimeFlow::Character* hero = HeroFor("Die");
    if (!hero) return;
    // Time goes back to normal first, so the death is not played at a slowed or stopped scale.
    StopTimeScaleTween();
    hero->AddDamage(10000, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, true, true);
}

int DebugOptions::Coins() const {
    return Inventory::Instance()->Coins.Value();
}
// Adds to the balance in spite of its name: with 300 coins, 50 gives 350 and -50 gives 250. No
// limit is applied here. SetKeys and SetTokens work the same way.
void DebugOptions::SetCoins(int add) {
    Inventory::Instance()->Coins.SetValue(Coins() + add);
}
int DebugOptions::Keys() const {
    return Inventory::Instance()->Keys.Value();
}
void DebugOptions::SetKeys(int add) {
    Inventory::Instance()->Keys.SetValue(Keys() + add);
}
int DebugOptions::Tokens() const {
    return Inventory::Instance()->Tokens.Value();
}
void DebugOptions::SetTokens(int add) {
    Inventory::Instance()->Tokens.SetValue(Tokens() + add);
}

// The buttons share one _talentLevel, so the level has to be entered before one of them is
// pressed.
void DebugOptions::SetTalents(std::initializer_list<TalentID> talents) {
    for (TalentID talent : talents) Inventory::Instance()->TalentSetLevel(talent, _talentLevel);
}

void DebugOptions::SetAllTalentsLevel() {
    SetTalents({TalentID::HEALTH, TalentID::DAMAGE, TalentID::ATTACK_SPEED});
}
void DebugOptions::SetHealthTalentLevel() {
    SetTalents({TalentID::HEALTH});
}
// Sets the DAMAGE talent; Power is just the console's word for it.
void DebugOptions::Power() {
    SetTalents({TalentID::DAMAGE});
}
void DebugOptions::AttackSpeed() {
    SetTalents({TalentID::ATTACK_SPEED});
}

// Moves each talent's timestamp back by its own cooldown, so that the whole wait has just passed.
// At second 10000 with a cooldown of 3600 it becomes 6400. The clock is read once, so the talents
// passed in share the same moment.
void DebugOptions::SkipCooldowns(std::initializer_list<TalentID> talents) {
    auto& table = *Orvik::Data::DB::Instance()->talents();
    const int64_t now = engine::Clock::Current().UnixSeconds();
    for (TalentID talent : talents)
        Inventory::Instance()->SetTalentTimestamp(talent, now - table.GetItem(talent).cooldownForAds);
}

void DebugOptions::SkipAllSeconds() {
    SkipCooldowns({TalentID::DAMAGE, TalentID::ATTACK_SPEED, TalentID::HEALTH});
}
void DebugOptions::SkipPower() {
    SkipCooldowns({TalentID::DAMAGE});
}
void DebugOptions::SkipAttackSpeed() {
    SkipCooldowns({TalentID::ATTACK_SPEED});
}
void DebugOptions::SkipHealth() {
    SkipCooldowns({TalentID::HEALTH});
}

int DebugOptions::Weapon() const {
    return HitsIn(Orvik::RuntimeFlow::CharacterStatePunches::Weapon);
}

int DebugOptions::Berserk() const {
    return HitsIn(Orvik::RuntimeFlow::CharacterStatePunches::Berserk);
}

// Takes the number of hits wanted, not a number to add. Weapon and berserk exclude each other, so
// starting one ends the other. This and SetBerserk call each other, but only with 0, which cannot
// reach the branch that makes the call, so the exchange stops after one step.
void DebugOptions::SetWeapon(int value) {
    using State = Orvik::RuntimeFlow::CharacterStatePunches;
    Orvik::RuntimeFlow::Character* hero = HeroFor("Weapon");
    if (!hero) return;
    const bool inState = hero->PunchState() == State::Weapon;
    if (value > 0 && inState) {
        // Passes the difference: with 3 hits left, a value of 10 adds 7.
        hero->AddWeapon(value - hero->DropPunchCount());
    } else if (value > 0) {
        hero->AddWeapon(1);
        SetBerserk(0);
        // The berserk number changed without the console's doing, so it is told to read it again.
        platform::DebugConsole::NotifyChanged("Berserk");
    } else if (inState) {
        // Reached by 0 or less while in this state. In another state such a value does nothing, so
        // it cannot wipe that state's hits.
        hero->SetDropPunchCount(0);
    }
}

// The mirror image of SetWeapon; a change to the cases in one is needed in the other.
void DebugOptions::SetBerserk(int value) {
    using State = Orvik::RuntimeFlow::CharacterStatePunches;
    Orvik::RuntimeFlow::Character* hero = HeroFor("Berserk");
    if (!hero) return;
    const bool inState = hero->PunchState() == State::Berserk;
    if (value > 0 && inState) {
        hero->AddBerserk(value - hero->DropPunchCount());
    } else if (value > 0) {
        hero->AddBerserk(1);
        SetWeapon(0);
        platform::DebugConsole::NotifyChanged("Weapon");
    } else if (inState) {
        hero->SetDropPunchCount(0);
    }
}

void DebugOptions::Shedule1() {
    engine::Clock& clock = engine::Clock::Current();
    engine::Log::Error(engine::Format("~~~ time zone: {0}; {1}", clock.LocalZoneName(), clock.UtcZoneName()));
    // Local seconds, not Unix time: the dates built below are read as local clock time, and the
    // zone names are logged above to help check that.
    const int64_t now = clock.LocalSeconds();
    const struct {
        int seconds;
        const char* text;
    } tests[] = {{5, "Test in 5 seconds"},   {10, "Test in 10 seconds"}, {20, "Test in 20 seconds"},
                 {30, "Test in 30 seconds"}, {40, "Test in 40 seconds"}, {120, "Test notification"}};
    Orvik::NotificationManager& notifications = *Orvik::NotificationManager::Instance();
    // Ids run from 0 to 5 in table order, and a second tap uses the same six again.
    int id = 0;
    for (const auto& test : tests)
        notifications.ScheduleNotification(engine::DateTime::FromUnixSeconds(now + test.seconds), test.text,
                                           id++);
}

void DebugOptions::Shedule2() {
    Orvik::NotificationManager::Instance()->ListNotifications();
}

void DebugOptions::Shedule3() {
    Orvik::NotificationManager::Instance()->CancelAllScheduledNotifications();
}

// The wave is set again because its upper bound depends on the level. Wave 8 becomes 5 when the
// new level has 5 waves.
void DebugOptions::SetLocationIdx(int level) {
    _levelIdx = level;
    SetWave(_waveIdx);
}

// Both ends are allowed, so a level with 5 waves takes 0 to 5; -3 becomes 0 and 9 becomes 5. The
// choice stays in this object until SetCompletion saves it.
void DebugOptions::SetWave(int wave) {
    const auto& level = Orvik::Data::DB::Instance()->progression()->GetLevel(_levelIdx);
    _waveIdx = std::clamp(wave, 0, static_cast<int>(level.waves.size()));
}

void DebugOptions::SetCompletion() {
    // Starts the chosen wave with the third value at 0, then reloads so that the scene follows the
    // save.
    Inventory::Instance()->SetCompletion(_levelIdx, _waveIdx, 0);
    ReloadActive();
}

// Off without an ads manager, and the setter is then ignored, so the toggle simply reads off
// again. AdsAvailable follows the same rule.
bool DebugOptions::HasAds() const {
    Orvik::Ads::AdsManager* ads = LiveAds();
    return ads && ads->hasAds;
}
void DebugOptions::SetHasAds(bool value) {
    if (Orvik::Ads::AdsManager* ads = LiveAds()) ads->hasAds = value;
}
bool DebugOptions::AdsAvailable() const {
    Orvik::Ads::AdsManager* ads = LiveAds();
    return ads && ads->rvAvailable;
}
void DebugOptions::SetAdsAvailable(bool value) {
    if (Orvik::Ads::AdsManager* ads = LiveAds()) ads->rvAvailable = value;
}

bool DebugOptions::EnableUI() const {
    Orvik::UI::UIManager* ui = LiveUI();
    engine::Camera* camera = ui ? ui->guiCamera.get() : nullptr;
    return camera && camera->gameObject()->activeSelf();
}
// Hides the interface by switching off its camera's object. The screens themselves stay active and
// keep running.
void DebugOptions::SetEnableUI(bool value) {
    Orvik::UI::UIManager* ui = LiveUI();
    if (engine::Camera* camera = ui ? ui->guiCamera.get() : nullptr) camera->gameObject()->SetActive(value);
}

bool DebugOptions::EnableAllLogs() const {
    return engine::LogEnabled();
}
void DebugOptions::SetEnableAllLogs(bool value) {
    engine::SetLogEnabled(value);
}

bool DebugOptions::EnableShadows() const {
    // Just the full quality counts as on; any other setting reads as off, and switching the toggle
    // on raises it to All.
    return engine::QualitySettings::shadows() == engine::ShadowQuality::All;
}
void DebugOptions::SetEnableShadows(bool value) {
    engine::QualitySettings::SetShadows(value ? engine::ShadowQuality::All : engine::ShadowQuality::Disable);
}

bool DebugOptions::OcclusionCulling() const {
    engine::Camera* camera = RigCamera();
    return camera && camera->useOcclusionCulling();
}
// Acts on the Eye's camera alone; the interface's camera is untouched.
void DebugOptions::SetOcclusionCulling(bool value) {
    if (engine::Camera* camera = RigCamera()) camera->SetUseOcclusionCulling(value);
}

void DebugOptions::SetReplacedHUD(bool value) {
    // Kept even without an interface, so the toggle shows what was asked for.
    _replacedHUD = value;
    Orvik::UI::UIManager* ui = LiveUI();
    if (!ui) return;
    if (value) {
        // Emptied first, because originals are matched to images by position and old entries would
        // shift them.
        ui->originalImages.clear();
        for (const auto& ref : ui->replaceImages) {
            engine::Image* image = ref.get();
            // An image that is gone still gets an empty entry. Skipping it would give every later
            // image its neighbour's sprite on the way back.
            ui->originalImages.push_back(image ? image->sprite() : std::string());
            if (image) image->SetSprite(ui->replaceSprite);
        }
        return;
    }
    // Stops at the shorter list: with no sprites recorded yet, nothing is changed.
    for (size_t i = 0; i < ui->replaceImages.size() && i < ui->originalImages.size(); ++i)
        if (engine::Image* image = ui->replaceImages[i].get()) image->SetSprite(ui->originalImages[i]);
}

// --- the console ---------------------------------------------------------------------------------

namespace {

using platform::DebugConsole;

// The console works in doubles, which hold each 32-bit integer exactly. These are int's own
// limits, and converting a double from outside them to int would be undefined.
constexpr platform::DebugNumberRange kInt{-2147483648.0, 2147483647.0, true};
// Hits left cannot be negative, so this range starts at 0.
constexpr platform::DebugNumberRange kHits{0.0, 2147483647.0, true};

// The lambda keeps just the member pointer and asks for Options() at each press, so it still works
// after the object has been reset and made anew. Toggle and Number do the same.
void Button(const char* category, const char* name, void (DebugOptions::*member)(), const char* label = "",
            int priority = 0) {
    DebugConsole::AddButton(
        category, name, [member] { (DebugOptions::Options().*member)(); }, label, priority);
}

void Toggle(const char* category, const char* name, bool (DebugOptions::*get)() const,
            void (DebugOptions::*set)(bool), const char* label = "") {
    // A null set leaves this function empty, which marks the entry as one to read only. Number
    // follows the same rule.
    std::function<void(bool)> setter;
    if (set) setter = [set](bool v) { (DebugOptions::Options().*set)(v); };
    DebugConsole::AddToggle(
        category, name, [get] { return (DebugOptions::Options().*get)(); }, setter, label);
}

void Number(const char* category, const char* name, int (DebugOptions::*get)() const,
            void (DebugOptions::*set)(int), const char* label = "", int priority = 0,
            platform::DebugNumberRange range = kInt) {
    std::function<void(double)> setter;
    if (set) setter = [set](double v) { (DebugOptions::Options().*set)(static_cast<int>(v)); };
    DebugConsole::AddNumber(
        category, name, [get] { return static_cast<double>((DebugOptions::Options().*get)()); }, setter,
        range, label, priority);
}

}  // namespace

// The permission is checked once, here: a refused build registers no entries at all, while the
// members themselves do not ask again.
void DebugOptions::AddToConsole() {
    if (!CheatsAllowed()) return;
    using D = DebugOptions;
    Button("Polygon", "GoToPolygon", &D::GoToPolygon, "Go to Polygon");
    Button("Polygon", "GoToGame", &D::GoToGame, "Go to game");
    Button("FTUE", "SkipTutorial", &D::SkipTutorial);
    Button("FTUE", "RestartGame", &D::RestartGame);
    // No setter, since typing a number must not wipe the save; the two buttons below are the way
    // to change the group.
    Number("A/B Testing", "ABGroup", &D::ABGroup, nullptr, "ABGroup");
    Button("A/B Testing", "NewABGroupVersion", &D::NewABGroupVersion, "New Version B - 1");
    Button("A/B Testing", "DefaultABGroupVersion", &D::DefaultABGroupVersion, "Default Version A - 0");
    Toggle("A/B Analytics", "AnalyticsEnabled", &D::AnalyticsEnabled, nullptr);

    // The console deals in list positions and the field in enum values, which need not run from 0
    // without gaps. Two lists filled in the same order translate between them, and the lambdas
    // hold copies because these locals end with the function.
    std::vector<std::string> abilities;
    std::vector<AbilityID> abilityIds;
    for (const auto& entry : engine::EnumValues<AbilityID>()) {
        abilities.emplace_back(entry.name);
        abilityIds.push_back(entry.value);
    }
    DebugConsole::AddChoice(
        "Abilities", "Ability", abilities,
        [abilityIds] {
            const auto at = std::find(abilityIds.begin(), abilityIds.end(), Options().Ability);
            // A value missing from the list shows as the first entry.
            return at == abilityIds.end() ? 0 : static_cast<int>(at - abilityIds.begin());
        },
        [abilityIds](int index) { Options().Ability = abilityIds[static_cast<size_t>(index)]; });
    Button("Abilities", "AddAbility", &D::AddAbility);
    Button("Abilities", "SuperPunch", &D::SuperPunch);
    Button("Abilities", "UnlockAllAbilities", &D::UnlockAllAbilities);

    Button("Purchases", "ShowNoInternet", &D::ShowNoInternet);
    Number("Purchases", "PurchaseNumber", &D::PurchaseNumber, &D::SetPurchaseNumber);
    Button("Purchases", "Purchase", &D::Purchase);
    Button("Test", "Test rewards", &D::TestRewards);

    Toggle("Superpowers", "IsAlwaysFill", &D::IsAlwaysFill, &D::SetIsAlwaysFill, "Is Always Superpower");
    Button("Superpowers", "UnlockAllSuperpowers", &D::UnlockAllSuperpowers);
    Button("Superpowers", "UnlockGameOnlySuperpowers", &D::UnlockGameOnlySuperpowers);
    Button("Superpowers", "UnlockGameOnlyMinusSuperpowers", &D::UnlockGameOnlyMinusSuperpowers);
    Button("Skins", "UnlockAllSkins", &D::UnlockAllSkins);

    Toggle("God Mode", "IsInvulnerable", &D::IsInvulnerable, &D::SetIsInvulnerable);
    Button("God Mode", "KillThemAll", &D::KillThemAll);
    Button("God Mode", "Die", &D::Die);

    Number("Resources", "Coins", &D::Coins, &D::SetCoins, "AddCoins");
    Number("Resources", "Keys", &D::Keys, &D::SetKeys, "AddKeys");
    Number("Resources", "Tokens", &D::Tokens, &D::SetTokens, "AddTokens");

    Number("Talents", "AllTalents", &D::AllTalents, &D::SetAllTalents, "Level", 0);
    Button("Talents", "SetAllTalentsLevel", &D::SetAllTalentsLevel, "Set All", 1);
    Button("Talents", "SetHealthTalentLevel", &D::SetHealthTalentLevel, "Set Health", 2);
    Button("Talents", "Power", &D::Power, "Set Power", 3);
    Button("Talents", "AttackSpeed", &D::AttackSpeed, "Set Attack Speed", 4);
    Button("Talents", "SkipAllSeconds", &D::SkipAllSeconds, "SkipAllSeconds");
    Button("Talents", "SkipPower", &D::SkipPower, "SkipPower");
    Button("Talents", "SkipAttackSpeed", &D::SkipAttackSpeed, "SkipAttackSpeed");
    Button("Talents", "SkipHealth", &D::SkipHealth, "SkipHealth");
    // Weapon and Berserk take the range that starts at 0, where the other numbers accept
    // negatives.
    Number("Talents", "Weapon", &D::Weapon, &D::SetWeapon, "Weapon", 0, kHits);
    Number("Talents", "Berserk", &D::Berserk, &D::SetBerserk, "Berserk", 0, kHits);

    Button("Notifications", "Shedule1", &D::Shedule1, "Schedule One Now");
    Button("Notifications", "Shedule2", &D::Shedule2, "List all now");
    Button("Notifications", "Shedule3", &D::Shedule3, "Clear all now");

    Number("Completion", "LocationIdx", &D::LocationIdx, &D::SetLocationIdx, "Level");
    Number("Completion", "Wave", &D::Wave, &D::SetWave, "Wave");
    Button("Completion", "SetCompletion", &D::SetCompletion, "SetCompletion");

    Toggle("Ads", "HasAds", &D::HasAds, &D::SetHasAds, "Has ads");
    Toggle("Ads", "AdsAvailable", &D::AdsAvailable, &D::SetAdsAvailable, "AdsAvailable");

    Toggle("Profiling", "EnableUI", &D::EnableUI, &D::SetEnableUI, "EnableUI");
    Toggle("Profiling", "EnableAllLogs", &D::EnableAllLogs, &D::SetEnableAllLogs, "EnableAllLogs");
    Toggle("Profiling", "EnableShadows", &D::EnableShadows, &D::SetEnableShadows, "EnableShadows");
    Toggle("Profiling", "OcclusionCulling", &D::OcclusionCulling, &D::SetOcclusionCulling,
           "OcclusionCulling");
    Toggle("Profiling", "ReplacedHUD", &D::ReplacedHUD, &D::SetReplacedHUD, "ReplacedHUD");
}
