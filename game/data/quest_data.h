/*
 * Holds the record of one story-quest bubble: when, where and in which style it appears, its text
 * and its rewards. Reflect exposes the fields to the engine's data layer under fixed names, and
 * Key() gives the id that identifies the record. The enumerations carry explicit numbers, so their
 * order in the source can change without changing a value.
 */
#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"

namespace Orvik::Data {

// A story-quest bubble.
class QuestData {
public:
    // Do not work out a number from the naming pattern: for BANDITS_VAULT the short start (12)
    // comes before the full one (13), while the other pairs have the short one second.
    enum class ItemID : int {
        FTUE_RIGHT_TAP = 0,
        FTUE_LEFT_TAP = 1,
        FTUE_BACKDASH = 2,
        FTUE_SUPERPUNCH = 3,
        THE_1ST_MEETING_START = 4,
        THE_1ST_MEETING_REWARD = 5,
        FIND_NEW_ABILITY_START = 6,
        FIND_NEW_ABILITY_START_SHORT = 7,
        FALLING_STAR_REWARD = 8,
        GRENADE_THROWER_START = 9,
        GRENADE_THROWER_START_SHORT = 10,
        GRENADE_THROWER_REWARD = 11,
        BANDITS_VAULT_START_SHORT = 12,
        BANDITS_VAULT_START = 13,
        BANDITS_VAULT_REWARD = 14,
        KING_OF_THIEVES_BEFORE_START = 15,
        KING_OF_THIEVES_START = 16,
        KING_OF_THIEVES_REWARD = 17,
        HEROS_LIFE_START = 18,
        HEROS_LIFE_START_SHORT = 19,
    };
    // The names are listed by hand, so an enumerator added above has to be added here as well.
    ENGINE_ENUM_NAMES_FRIEND(ItemID, FTUE_RIGHT_TAP, FTUE_LEFT_TAP, FTUE_BACKDASH, FTUE_SUPERPUNCH,
                             THE_1ST_MEETING_START, THE_1ST_MEETING_REWARD, FIND_NEW_ABILITY_START,
                             FIND_NEW_ABILITY_START_SHORT, FALLING_STAR_REWARD, GRENADE_THROWER_START,
                             GRENADE_THROWER_START_SHORT, GRENADE_THROWER_REWARD, BANDITS_VAULT_START_SHORT,
                             BANDITS_VAULT_START, BANDITS_VAULT_REWARD, KING_OF_THIEVES_BEFORE_START,
                             KING_OF_THIEVES_START, KING_OF_THIEVES_REWARD, HEROS_LIFE_START,
                             HEROS_LIFE_START_SHORT)

    // When the bubble is shown.
    enum class Placement : int { QUEST_BEGINS = 0, INGAME = 1, LEVEL_COMPLETE = 2, REWARD = 3, CUSTOM = 4 };
    ENGINE_ENUM_NAMES_FRIEND(Placement, QUEST_BEGINS, INGAME, LEVEL_COMPLETE, REWARD, CUSTOM)
    // Where it is shown.
    enum class Position : int { MENU_POS = 0, INGAME_POS = 1 };
    ENGINE_ENUM_NAMES_FRIEND(Position, MENU_POS, INGAME_POS)
    // Bubble style.
    enum class Bubble : int {
        // The numbers run against the suffixes: SQUARE_3 is 0 and SQUARE_1 is 2, then SKEWED_3
        // starts again at 3. Use the names, not arithmetic on the suffix.
        SQUARE_3 = 0,
        SQUARE_2 = 1,
        SQUARE_1 = 2,
        SKEWED_3 = 3,
        SKEWED_2 = 4,
        SKEWED_1 = 5
    };
    ENGINE_ENUM_NAMES_FRIEND(Bubble, SQUARE_3, SQUARE_2, SQUARE_1, SKEWED_3, SKEWED_2, SKEWED_1)

    void Reflect(engine::Fields& f) {
        // The quoted names are the field names in the data, capitals included; renaming a member
        // does not require changing them.
        f("Icon", Icon);
        f("itemId", itemId);
        f("rewardID", rewardID);
        f("placement", placement);
        f("position", position);
        f("bubble", bubble);
        f("level", level);
        f("coinReward", coinReward);
        f("gemReward", gemReward);
        f("Description", Description);
    }
    ItemID Key() const { return itemId; }

    // Zero and negative amounts count as no reward. The coin and gem checks are independent, so
    // one bubble can have both.
    bool hasCoinReward() const { return coinReward > 0; }
    bool hasGemReward() const { return gemReward > 0; }

    std::string Icon;
    // A newly constructed record already has the key of a real bubble, so the key alone cannot
    // show that the id was left unset.
    ItemID itemId = ItemID::FTUE_RIGHT_TAP;
    // The id under which a given reward is remembered in the save.
    std::string rewardID;
    Placement placement = Placement::QUEST_BEGINS;
    Position position = Position::MENU_POS;
    Bubble bubble = Bubble::SQUARE_3;
    int level = 0;  // the completion level the bubble belongs to
    int coinReward = 0;
    int gemReward = 0;
    std::string Description;  // the bubble text
};

}  // namespace Orvik::Data
