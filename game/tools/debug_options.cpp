#include "game/tools/debug_options.h"

#include <algorithm>
#include <string>

#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "game/abilities/ability.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/environment_manager.h"
#include "game/services/shop_manager.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/hud/screen_controls.h"
#include "platform/publisher/publisher_sdk.h"

#ifdef NDEBUG
bool DebugOptions::assertionsBuild = false;
#else
bool DebugOptions::assertionsBuild = true;
#endif

namespace {

engine::StaticReset resetAssertionsBuild{[] {
#ifdef NDEBUG
    DebugOptions::assertionsBuild = false;
#else
    DebugOptions::assertionsBuild = true;
#endif
}};

template <class T>
void DestroyService() {
    engine::Destroy(T::Instance()->gameObject());
    T::ResetInstance();
}

// The running level's hero, when there is one.
Orvik::RuntimeFlow::Character* LevelHero() {
    Runtime* runtime = Runtime::Instance();
    auto* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

}  // namespace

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
        return held->abilityID == AbilityData::ItemID::COMBO_COUNTER;
    });
    if (!loaded) return;
    const AbilityData& record = Orvik::Data::DB::Instance()->abilities()->GetItem(id);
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
    const Inventory::Completion carried = inventory->completion.Value();
    inventory->SetCompletion(carried.level, carried.wave, 1);
    engine::Log::Info(engine::Format("Test: give {0}", id));
    if (Orvik::RuntimeFlow::Character* hero = LevelHero())
        if (Orvik::RuntimeFlow::SuperPunchMeter* meter = hero->superPunchMeter()) meter->SetFull();
    if (ButtonSuperPunch* button = ButtonSuperPunch::Instance.get()) button->gameObject()->SetActive(true);
}

void DebugOptions::StopTimeScaleTween() {
    if (auto* controls = engine::FindObjectOfType<Orvik::UI::ScreenControls>())
        if (controls->timeTween.IsActive()) controls->timeTween.Kill(false);
    engine::Time::SetTimeScale(1);
}

void DebugOptions::DestroyPersistentObjects() {
    DestroyService<Inventory>();
    DestroyService<Orvik::Analytics::AnalyticsAggregator>();
    platform::PublisherSdk::Instance().Clear();
    DestroyService<Orvik::Purchasing::ShopManager>();
}
