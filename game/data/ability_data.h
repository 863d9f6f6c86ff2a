/*
 * Describes one ability as a plain record that is filled from data and looked up by its id.
 * Reflect pairs each field with its name in the data, Key hands the id to whatever indexes the
 * records, and the small predicates turn "empty" or "not above 0" into yes-or-no answers. Nothing
 * here validates the values; DB checks the linked asset once the tables are loaded.
 */
#pragma once

#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

namespace Orvik::Data {

// An ability of the abilities table. Sprites are named by their resource path.
class AbilityData {
public:
    // Ids of abilities, and of superpowers seen as abilities; stored as numbers.
    enum class ItemID : int {
        // The numbers are explicit and have gaps because data holds them: changing one would make
        // stored records point at another ability, so a new id takes an unused number.
        SHIELD = 2,
        VAMPIRE = 3,
        DOT_FIRE = 4,
        DOT_ACID = 5,
        COMBO_BREAKER = 6,
        FORCE_WAVE = 13,
        THUNDERCLAP = 15,
        SHIELD_REVIVE = 23,
        COMBO_COUNTER = 24,
        ATTACK_DRONE = 25,
        ICE_CLONE = 28,
        WARLORD = 30,
        GALEBLAST_PUNCH = 32,
        SPHERES = 34,
        STATIC_CHARGE = 35,
        SHIELD_STEALTHY = 36,
        ICE_BREAKER = 37,
        LAVA_LASH = 38,
        LIGHTS_OF_MAGIC = 39,
        ABSORBING_SHIELD = 40,
        DAMAGE = 41,
        CRITICAL = 42,
        FINISHER_DAMAGE = 43,
        DEADLY_STRIKE = 44,
        HEALTH = 45,
        REGENERATION = 46,
        ATTACK_CLONE = 47,
        GRENADES = 48,
        BACKDASH_MINES = 49,
        FOOTWORK = 50,
        SUPER_PUNCH = 100,
        HAND_OF_GOD = 101,  // the superpower SuperpowerHandOfGod_ABGroup_1
        DEEP_FREEZE = 102,
        LASER_EYES = 103,
        TORNADO = 104,
        SPACE_DUNK = 110,
        TSUNAMI = 120,
        BLINK = 132,
        // These are ids of their own, not aliases: VIP_TORNADO is 402 and TORNADO is 104, so code
        // that compares with one does not match the other.
        VIP_GALEBLAST_PUNCH = 300,
        VIP_LIGHTS_OF_MAGIC = 301,
        VIP_FORCE_WAVE = 302,
        VIP_COMBO_BREAKER = 303,
        VIP_WARLORD = 304,
        VIP_PIZZA_GALEBLAST_PUNCH = 305,
        VIP_HAND_OF_GOD = 400,
        VIP_DEEP_FREEZE = 401,
        VIP_TORNADO = 402,
        NONE = 777,
    };
    // Repeats every enumerator, so a new id must be added here too; its name appears in texts such
    // as DB's error messages.
    ENGINE_ENUM_NAMES_FRIEND(ItemID, SHIELD, VAMPIRE, DOT_FIRE, DOT_ACID, COMBO_BREAKER, FORCE_WAVE,
                             THUNDERCLAP, SHIELD_REVIVE, COMBO_COUNTER, ATTACK_DRONE, ICE_CLONE, WARLORD,
                             GALEBLAST_PUNCH, SPHERES, STATIC_CHARGE, SHIELD_STEALTHY, ICE_BREAKER, LAVA_LASH,
                             LIGHTS_OF_MAGIC, ABSORBING_SHIELD, DAMAGE, CRITICAL, FINISHER_DAMAGE,
                             DEADLY_STRIKE, HEALTH, REGENERATION, ATTACK_CLONE, GRENADES, BACKDASH_MINES,
                             FOOTWORK, SUPER_PUNCH, HAND_OF_GOD, DEEP_FREEZE, LASER_EYES, TORNADO, SPACE_DUNK,
                             TSUNAMI, BLINK, VIP_GALEBLAST_PUNCH, VIP_LIGHTS_OF_MAGIC, VIP_FORCE_WAVE,
                             VIP_COMBO_BREAKER, VIP_WARLORD, VIP_PIZZA_GALEBLAST_PUNCH, VIP_HAND_OF_GOD,
                             VIP_DEEP_FREEZE, VIP_TORNADO, NONE)

    void Reflect(engine::Fields& f) {
        // The strings, with their mixed capitals, are the names the data uses; a member can be
        // renamed freely, but its string has to stay.
        f("Icon", Icon);
        f("itemId", itemId);
        f("Title", Title);
        f("so", so);
        f("soundName", soundName);
        f("levelToUnlock", levelToUnlock);
        f("adsToUnlock", adsToUnlock);
        f("coinsToUnlock", coinsToUnlock);
        f("swings", swings);
        f("inapp", inapp);
        f("isBooster", isBooster);
        f("Description", Description);
    }
    // Returns exactly ItemID by value, because ICoreParam tests the type with same_as and a const
    // reference would not satisfy it.
    ItemID Key() const { return itemId; }

    bool hasAddSound() const { return !soundName.empty(); }
    // A negative level counts as none, just like 0.
    bool showLevelToUnlock() const { return levelToUnlock > 0; }
    bool unlockedForAds() const { return adsToUnlock > 0; }

    std::string Icon;
    // A record whose id is left unfilled keeps NONE, not a real ability's id.
    ItemID itemId = ItemID::NONE;
    std::string Title;
    // The ability asset the hero receives a copy of.
    engine::Ref<engine::DataAsset> so;
    std::string soundName;
    int levelToUnlock = 0;  // completion level; 0 for none
    int adsToUnlock = 0;    // rewarded videos; 0 when videos cannot unlock it
    int coinsToUnlock = 0;
    bool swings = false;
    bool inapp = false;
    bool isBooster = false;
    std::string Description;
};

}  // namespace Orvik::Data
