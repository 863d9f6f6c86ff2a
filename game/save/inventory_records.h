#pragma once

#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "game/data/ability_data.h"
#include "game/data/booster_data.h"
#include "game/data/location_data.h"
#include "game/data/superpower_data.h"
#include "game/data/talent_data.h"

// The plain records the player's save is made of. Each Reflect lists the fields in the order
// they are stored: the stored JSON of a save depends on it. Inventory names them as its own
// (Inventory::TalentLevel).
namespace inventory_records {

struct TalentLevel {
    Orvik::Data::TalentData::ItemID talent = Orvik::Data::TalentData::ItemID::HEALTH;
    int level = 0;

    TalentLevel() = default;
    TalentLevel(Orvik::Data::TalentData::ItemID t, int l) : talent(t), level(l) {}
    void Reflect(engine::Fields& f) {
        f("talent", talent);
        f("level", level);
    }
};

struct TalentCooldown {
    Orvik::Data::TalentData::ItemID talent = Orvik::Data::TalentData::ItemID::HEALTH;
    // Unix seconds of the last upgrade paid by a rewarded video; 0 when none.
    int64_t timestamp = 0;

    TalentCooldown() = default;
    TalentCooldown(Orvik::Data::TalentData::ItemID t, int64_t stamp) : talent(t), timestamp(stamp) {}
    void Reflect(engine::Fields& f) {
        f("talent", talent);
        f("timestamp", timestamp);
    }
};

struct Completion {
    // Completed levels, which is also the index of the next level script.
    int level = 0;
    // The wave reached when the level was last lost.
    int wave = 0;
    // Super-punch meter fill carried into the next level.
    float superPunchFill = 0;
    Orvik::Data::LocationData::ItemID lastUnlockedLocation = Orvik::Data::LocationData::ItemID::LOCATION_1;

    void Reflect(engine::Fields& f) {
        f("level", level);
        f("wave", wave);
        f("superPunchFill", superPunchFill);
        f("lastUnlockedLocation", lastUnlockedLocation);
    }
};

// NONE: the first-time tutorial is finished or skipped.
enum class FTUEState : int { FIRST_SESSION = 0, NONE = 99 };
ENGINE_ENUM_NAMES(FTUEState, FIRST_SESSION, NONE)

// One flag per tutorial hint that has been shown.
struct FTUEStages {
    bool superpowerButton = false;
    bool superpowerScreenSelect = false;
    bool superpowerScreenExit = false;
    bool superpowerUse = false;
    bool talentsUpgrade = false;
    bool abilityButton = false;
    bool abilityScreenSelect = false;
    bool abilityScreenExit = false;
    bool backdash = false;
    bool laboratoryButton = false;
    bool laboratoryKeys = false;
    bool laboratoryTokens = false;
    bool laboratoryBuilding = false;
    bool firstTutorial = false;
    bool abilityLevelToolTip = false;
    bool bossLevelToolTip = false;
    bool bonusLevelToolTip = false;

    void Reflect(engine::Fields& f) {
        f("superpowerButton", superpowerButton);
        f("superpowerScreenSelect", superpowerScreenSelect);
        f("superpowerScreenExit", superpowerScreenExit);
        f("superpowerUse", superpowerUse);
        f("talentsUpgrade", talentsUpgrade);
        f("abilityButton", abilityButton);
        f("abilityScreenSelect", abilityScreenSelect);
        f("abilityScreenExit", abilityScreenExit);
        f("backdash", backdash);
        f("laboratoryButton", laboratoryButton);
        f("laboratoryKeys", laboratoryKeys);
        f("laboratoryTokens", laboratoryTokens);
        f("laboratoryBuilding", laboratoryBuilding);
        f("firstTutorial", firstTutorial);
        f("abilityLevelToolTip", abilityLevelToolTip);
        f("bossLevelToolTip", bossLevelToolTip);
        f("bonusLevelToolTip", bonusLevelToolTip);
    }
};

// Whether the player has looked at an owned ability.
struct AbilityUsageStatus {
    Orvik::Data::AbilityData::ItemID id = Orvik::Data::AbilityData::ItemID::SHIELD;
    bool used = false;

    AbilityUsageStatus() = default;
    AbilityUsageStatus(Orvik::Data::AbilityData::ItemID i, bool u) : id(i), used(u) {}
    void Reflect(engine::Fields& f) {
        f("id", id);
        f("used", used);
    }
};

struct SuperpowerUsageStatus {
    Orvik::Data::SuperpowerData::ItemID id = Orvik::Data::SuperpowerData::ItemID::DEBRIS;
    bool used = false;

    SuperpowerUsageStatus() = default;
    SuperpowerUsageStatus(Orvik::Data::SuperpowerData::ItemID i, bool u) : id(i), used(u) {}
    void Reflect(engine::Fields& f) {
        f("id", id);
        f("used", used);
    }
};

// Rewarded videos watched towards unlocking an ability.
struct AbilityItemData {
    Orvik::Data::AbilityData::ItemID itemID = Orvik::Data::AbilityData::ItemID::SHIELD;
    int watchedADS = 0;

    AbilityItemData() = default;
    AbilityItemData(Orvik::Data::AbilityData::ItemID id, int watched) : itemID(id), watchedADS(watched) {}
    void Reflect(engine::Fields& f) {
        f("itemID", itemID);
        f("watchedADS", watchedADS);
    }
};

struct LocationAnnouncerStatus {
    Orvik::Data::LocationData::ItemID id = Orvik::Data::LocationData::ItemID::LOCATION_1;
    bool shown = false;

    LocationAnnouncerStatus() = default;
    LocationAnnouncerStatus(Orvik::Data::LocationData::ItemID i, bool s) : id(i), shown(s) {}
    void Reflect(engine::Fields& f) {
        f("id", id);
        f("shown", shown);
    }
};

struct AudioStatus {
    bool isSoundMuted = false;
    bool isMusicMuted = false;

    void Reflect(engine::Fields& f) {
        f("isSoundMuted", isSoundMuted);
        f("isMusicMuted", isMusicMuted);
    }
};

// A pre-level booster's bought level.
struct Booster {
    int level = 0;
    Orvik::Data::BoosterData::ItemID boosterId = Orvik::Data::BoosterData::ItemID::NONE;

    Booster() = default;
    Booster(int l, Orvik::Data::BoosterData::ItemID id) : level(l), boosterId(id) {}
    void Reflect(engine::Fields& f) {
        f("level", level);
        f("boosterId", boosterId);
    }
};

}  // namespace inventory_records
