/*
 * Builds the test range's picker rows and switches and carries out their choices on the running
 * level. Start waits briefly, then Init makes each row through CreateItem and MakeRow, and the
 * row's Setup hands its starting name straight back to the row's callback. The choices live in the
 * preferences, so they outlast the scene reload that a new location needs; GetLocation and
 * GetAbility look there first and use the fields only as a fallback. The spawn, ability and skin
 * actions reach the level through CurrentLocation and Hero, and do nothing to it while either is
 * null.
 */
#include "game/tools/screen_polygon_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/abilities/ability.h"
#include "game/combat/attack_type.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_locations.h"
#include "game/data/table_skins.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::Polygon {
namespace {

using Orvik::Data::AbilityData;
using Orvik::Data::LocationData;

// IsHard is static and so outlives any one screen object, hence a reset of its own; Init then sets
// it again from the switch.
engine::StaticReset resetStatics{[] { ScreenPolygonControl::IsHard = false; }};

// Null both without a runtime and when the runtime has no location, so callers need a single test.
Orvik::RuntimeFlow::Location* CurrentLocation() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->CurrentLocation() : nullptr;
}

Orvik::RuntimeFlow::Character* Hero() {
    Orvik::RuntimeFlow::Location* location = CurrentLocation();
    return location ? location->Character() : nullptr;
}

// Stored as 1 or 0. Init reads a flag back with a default of 0 and compares it with 1, so a key
// never saved counts as off.
void SaveFlag(const char* key, bool on) {
    engine::Prefs::SetInt(key, on ? 1 : 0);
}

}  // namespace

bool ScreenPolygonControl::IsHard = false;

void ScreenPolygonControl::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("container", container);
    f("selectedAbility", selectedAbility);
    f("selectedSuperpower", selectedSuperpower);
    f("selectedEnemy", selectedEnemy);
    f("selectedLocation", selectedLocation);
    f("selectedSkin", selectedSkin);
    f("EnamySpawnOffset", EnamySpawnOffset);
    f("ImmortalEnemies", ImmortalEnemies);
    f("ImmortalSelf", ImmortalSelf);
    f("IsHardToggle", IsHardToggle);
    f("itemTemplate", itemTemplate);
}

void ScreenPolygonControl::InitializeScreen() {
    screenType = Orvik::UI::ScreenType::SCREEN_POLYGON_CONTROL;
}

void ScreenPolygonControl::Start() {
    StartRoutine(InitLater());
}

// The ability row's callback runs inside Init and looks for the hero. If there is still none after
// the wait, AddAbility logs a warning and the hero gets nothing until apply is pressed.
engine::Routine ScreenPolygonControl::InitLater() {
    co_await engine::Seconds(0.1);
    Init();
}

ScreenPolygonControl* ScreenPolygonControl::Instance() {
    if (ScreenPolygonControl* cached = instance.get()) return cached;
    static engine::StaticReset reset{[] { instance.Reset(); }};
    instance = engine::FindObjectOfType<ScreenPolygonControl>();
    return instance.get();
}

// Meant to run once per screen: a second call would add another set of rows and a second listener
// to each switch.
void ScreenPolygonControl::Init() {
    TimeManager::Instance()->Reset();
    auto& db = *Orvik::Data::DB::Instance();

    std::vector<std::string> abilities;
    for (const auto& record : db.abilities()->Items())
        abilities.push_back(engine::EnumToString(record.itemId));
    // Added after the table's records, so the list is never empty and front() below is valid even
    // with an empty table.
    abilities.emplace_back("NONE");
    if (std::find(abilities.begin(), abilities.end(), engine::EnumToString(selectedAbility)) ==
        abilities.end())
        if (auto first = engine::EnumFromName<AbilityData::ItemID>(abilities.front()))
            selectedAbility = *first;
    // The row starts at "NONE" when no valid name is saved, whatever selectedAbility holds.
    CreateItem(
        "NONE", abilities, kAbilityKey,
        [this](const std::string& name) {
            // Set before AddAbility, because GetAbility falls back on this field when nothing is
            // saved. On a first run the starting name "NONE" lands here, and AddAbility then reads
            // NONE too.
            selectedAbility =
                engine::EnumFromName<AbilityData::ItemID>(name).value_or(AbilityData::ItemID::NONE);
            AddAbility();
        },
        "ABILITY");

    CreateItem(
        selectedSuperpower, kSuperpowerKey,
        [this](const std::string& name) {
            if (auto id = engine::EnumFromName<Orvik::Data::SuperpowerData::ItemID>(name))
                selectedSuperpower = *id;
        },
        "SUPERPOWER");

    // The click listeners hold a Ref and test it before use, so a click that comes after the
    // screen is gone does nothing.
    engine::Ref<ScreenPolygonControl> self(this);
    // Spawning hangs on the click and not on the callback, since Setup calls the callback once by
    // itself. The listener is added only after Setup has returned, so building the row spawns no
    // enemy. CreateItem gives null when the row could not be made.
    if (engine::Button* apply = CreateItem(
            selectedEnemy, kEnemyKey,
            [this](const std::string& name) {
                if (auto id = engine::EnumFromName<Orvik::Data::EnemiesData::ItemID>(name))
                    selectedEnemy = *id;
            },
            "ENEMY"))
        apply->onClick.AddListener([self] {
            if (self) self->SpawnEnamy();
        });

    // The same split matters more here: a reload started from the callback would run at every
    // Init, and each reloaded scene would reload again.
    if (engine::Button* apply = CreateItem(
            selectedLocation, kLocationKey,
            [this](const std::string& name) {
                if (auto id = engine::EnumFromName<AllowedLocations>(name)) selectedLocation = *id;
            },
            "LOCATION"))
        apply->onClick.AddListener([self] {
            // The launch of the reloaded scene builds the chosen street.
            if (self) self->StartRoutine(self->ReloadLater());
        });

    // Nothing is appended to this list, unlike the abilities, so it can be empty and front() needs
    // the check. A selectedSkin that the table lacks is replaced by the table's first skin.
    std::vector<std::string> skins;
    for (const auto& record : db.skins()->Items()) skins.push_back(engine::EnumToString(record.itemId));
    if (!skins.empty() &&
        std::find(skins.begin(), skins.end(), engine::EnumToString(selectedSkin)) == skins.end())
        if (auto first = engine::EnumFromName<Orvik::Data::SkinData::ItemID>(skins.front()))
            selectedSkin = *first;
    if (engine::Button* apply = CreateItem(
            engine::EnumToString(selectedSkin), skins, kSkinKey,
            [this](const std::string& name) {
                if (auto id = engine::EnumFromName<Orvik::Data::SkinData::ItemID>(name)) selectedSkin = *id;
            },
            "SKIN"))
        apply->onClick.AddListener([self] {
            if (self) self->UpdateSkin();
        });

    // The saved states first, without their handlers.
    if (engine::Toggle* toggle = ImmortalSelf.get())
        toggle->SetIsOnWithoutNotify(engine::Prefs::GetInt(kImmortalSelfKey, 0) == 1);
    if (engine::Toggle* toggle = ImmortalEnemies.get())
        toggle->SetIsOnWithoutNotify(engine::Prefs::GetInt(kImmortalEnemiesKey, 0) == 1);
    if (engine::Toggle* toggle = IsHardToggle.get())
        toggle->SetIsOnWithoutNotify(engine::Prefs::GetInt(kHardKey, 0) == 1);
    // Taken from the switch and not from the preferences, so without a switch the spawns are
    // normal even if 1 is saved.
    IsHard = IsHardToggle && IsHardToggle->isOn();

    if (engine::Toggle* toggle = ImmortalSelf.get())
        toggle->onValueChanged.AddListener([](bool on) {
            Orvik::RuntimeFlow::Character::IsInvulnerable().SetValue(on);
            SaveFlag(kImmortalSelfKey, on);
        });
    if (engine::Toggle* toggle = ImmortalEnemies.get())
        toggle->onValueChanged.AddListener([](bool on) {
            // Changes the enemies already in the level; later ones get their flag from the switch
            // in SpawnEnamy.
            if (Orvik::RuntimeFlow::Location* location = CurrentLocation())
                for (const auto& ref : location->Enemies())
                    if (auto* enemy = ref.get()) enemy->IsGod = on;
            SaveFlag(kImmortalEnemiesKey, on);
        });
    if (engine::Toggle* toggle = IsHardToggle.get())
        toggle->onValueChanged.AddListener([](bool on) {
            IsHard = on;
            SaveFlag(kHardKey, on);
        });
}

// The wait moves the reload out of the click's own call, so the button's other listeners have
// finished before the scene goes.
engine::Routine ScreenPolygonControl::ReloadLater() {
    co_await engine::Seconds(0.1);
    SceneLoader::Instance()->ReloadActiveScene();
}

// Static, so it also answers while no control screen exists. AllowedLocations and the table's ids
// are matched by name, not by number: LOCATION_3 is 2 in AllowedLocations, but it travels as the
// text "LOCATION_3" and is parsed as a LocationData id.
LocationData::ItemID ScreenPolygonControl::GetLocation() {
    ScreenPolygonControl* screen = Instance();
    const std::string fallback =
        engine::EnumToString(screen ? screen->selectedLocation : AllowedLocations::LOCATION_1);
    // The fallback serves only a key that was never saved. With nothing saved and LOCATION_2
    // selected, "LOCATION_2" is looked up; a saved name that fails the lookup goes to LOCATION_1
    // instead, not to the screen's choice.
    const std::string saved = engine::Prefs::GetString(kLocationKey, fallback);
    const auto id = engine::EnumFromName<LocationData::ItemID>(saved);
    const auto& items = Orvik::Data::DB::Instance()->locations()->Items();
    if (id &&
        std::any_of(items.begin(), items.end(), [&](const auto& record) { return record.itemId == *id; }))
        return *id;
    engine::Log::Error(engine::Format(
        "ScreenPolygonControl: {0} \"{1}\" names no location of the locations table; LOCATION_1 is launched",
        kLocationKey, saved));
    return LocationData::ItemID::LOCATION_1;
}

// Stepping the row saves at once, so this can already name an ability that has not been applied,
// while selectedAbility still holds the previous one.
AbilityData::ItemID ScreenPolygonControl::GetAbility() const {
    const std::string saved = engine::Prefs::GetString(kAbilityKey, engine::EnumToString(selectedAbility));
    return engine::EnumFromName<AbilityData::ItemID>(saved).value_or(AbilityData::ItemID::NONE);
}

// Flips the container's own flag, not its effective visibility under its parents. The rows are
// hidden, not destroyed, so they keep their state.
void ScreenPolygonControl::TurnActive() {
    if (engine::RectTransform* rows = container.get())
        rows->gameObject()->SetActive(!rows->gameObject()->activeSelf());
}

engine::Button* ScreenPolygonControl::CreateItem(const std::string& value,
                                                 const std::vector<std::string>& allValues,
                                                 const std::string& key,
                                                 std::function<void(const std::string&)> onApply,
                                                 const std::string& title) {
    PolygonControlItem* row = MakeRow(title);
    return row ? row->Setup(value, allValues, key, std::move(onApply)) : nullptr;
}

// Rows keep the order of the calls: rowsMade_ gives the first index 0 and the fifth index 4. Null
// means that no usable row exists, and both CreateItem versions pass that on to Init.
PolygonControlItem* ScreenPolygonControl::MakeRow(const std::string& title) {
    engine::GameObject* source = itemTemplate.get();
    if (!source) {
        engine::Log::Error("ScreenPolygonControl: no itemTemplate; the " + title + " row is left out");
        return nullptr;
    }
    engine::Transform* parent = container ? container->gameObject()->transform() : nullptr;
    engine::GameObject* copy = engine::Instantiate(source, parent);
    // The copy is switched on explicitly because the template itself may be kept inactive.
    copy->SetActive(true);
    // The rows go above the switches that share their list.
    copy->transform()->SetSiblingIndex(rowsMade_++);
    auto* row = copy->GetComponent<PolygonControlItem>();
    if (!row) {
        engine::Log::Error("ScreenPolygonControl: itemTemplate holds no PolygonControlItem");
        return nullptr;
    }
    if (engine::Text* text = row->title.get()) text->SetText(title);
    return row;
}

void ScreenPolygonControl::SpawnEnamy() {
    engine::Log::Info("Spawn " + engine::EnumToString(selectedEnemy));
    Orvik::RuntimeFlow::Location* location = CurrentLocation();
    Orvik::RuntimeFlow::Character* hero = Hero();
    if (!location || !hero) {
        engine::Log::Warning("ScreenPolygonControl: SpawnEnamy needs a running level with a hero");
        return;
    }
    // A copy: a killed enemy leaves the level's list.
    const auto enemies = location->Enemies();
    // Each enemy takes exactly its remaining health as damage, 80 for one with 80 left.
    for (const auto& ref : enemies)
        if (auto* enemy = ref.get())
            enemy->AddDamage(enemy->Health().CurrentValue(), hero, Orvik::RuntimeFlow::AttackType::NORMAL,
                             true, true);
    engine::Log::Info(std::string("Hard: ") + (IsHard ? "True" : "False"));
    // Uses the world axis, so the hero's facing plays no part: a hero at x = 10 with an offset of
    // 4 gets the enemy at x = 14, with y and z unchanged.
    const engine::Vector3 point = hero->transform()->position() + engine::Vector3(1, 0, 0) * EnamySpawnOffset;
    Orvik::RuntimeFlow::Enemy* spawned = location->CreateEnemy(selectedEnemy, point, -1, nullptr, IsHard, "");
    // CreateEnemy may return null. The switch is read at each spawn, so a new enemy matches its
    // current position.
    if (spawned) spawned->IsGod = ImmortalEnemies && ImmortalEnemies->isOn();
}

void ScreenPolygonControl::AddAbility() {
    const AbilityData::ItemID id = GetAbility();
    engine::Log::Info("Ability " + engine::EnumToString(id));
    Orvik::RuntimeFlow::Character* hero = Hero();
    if (!hero) {
        engine::Log::Warning("ScreenPolygonControl: AddAbility needs a running level with a hero");
        return;
    }
    // The swings stop before the abilities are taken away and start again only once the new one
    // has been added.
    hero->DeactivateSwings();
    // The pointers are collected first, because RemoveAbility changes the list that the loop would
    // be walking.
    std::vector<Orvik::RuntimeFlow::Ability*> held;
    for (const auto& ability : hero->Abilities()) held.push_back(ability.get());
    for (auto* ability : held) hero->RemoveAbility(ability);
    const auto& items = Orvik::Data::DB::Instance()->abilities()->Items();
    const auto record =
        std::find_if(items.begin(), items.end(), [id](const auto& r) { return r.itemId == id; });
    // An id without a record, such as NONE when the table has no entry for it, ends here: the old
    // abilities are already gone, so the hero holds none and the swings stay off.
    if (record == items.end()) return;
    // The cast gives null for an empty reference or an asset of another type, with the same
    // outcome as a missing record.
    auto* asset = dynamic_cast<Orvik::RuntimeFlow::Ability*>(record->so.get());
    if (!asset) return;
    hero->AddAbility(asset, id, false, -1);
    hero->ActivateSwings();
}

// Removes every ability except the one GetAbility names, collecting first for the same reason as
// AddAbility. With NONE saved, no ability with another id is kept.
void ScreenPolygonControl::UpdateSuperpower() {
    Orvik::RuntimeFlow::Character* hero = Hero();
    if (!hero) return;
    const AbilityData::ItemID keep = GetAbility();
    std::vector<Orvik::RuntimeFlow::Ability*> others;
    for (const auto& held : hero->Abilities())
        if (held->abilityID != keep) others.push_back(held.get());
    for (auto* ability : others) hero->RemoveAbility(ability);
}

void ScreenPolygonControl::UpdateSkin() {
    if (Orvik::RuntimeFlow::Character* hero = Hero()) hero->UpdateSkin();
}

}  // namespace Orvik::Polygon
