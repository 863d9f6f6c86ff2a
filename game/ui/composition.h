/*
 * Defines the screen sets with explicit numbers, registers their names and routes them through the
 * named-only codecs, both as values and as keys.
 */
#pragma once

#include "engine/core/enum_names.h"
#include "game/ui/named_only_enum.h"

namespace Orvik::UI {

// A named set of screen types that the UI manager shows together; the numbers are what the
// composition table in the scene data stores.
enum class Composition : int {
    // The numbers have gaps, so a set can be added without moving others; renumbering would point
    // stored entries elsewhere.
    NONE = 0,
    META_MISSIONS = 10,
    META_UPGRADES = 11,
    META_INVENTORY = 12,
    GAME_HUD_MAIN = 20,
    GAME_HUD_FTUE = 30,
    META_MAIN = 40,
    GAME_WIN_RESULT = 50,
    GAME_DEFEAT_RESULT = 51,
    GAME_CHOOSE_ABILITIES = 52,
    GAME_ONLY_MONEY_COUNTER = 53,
    META_ABILITIES = 60,
    META_SUPERPOWERS = 61,
    META_SKINS = 62,
    OFFER_NO_ADS = 63,
    META_SETTINGS = 70,
    LABORATORY_LOCK = 75,
    META_LABORATORY = 80,
    BOOSTER_MENU = 90,
    BUNDLE_OFFER = 100,
    SHOP = 101,
    WEEKEND_OFFER = 102,
};
// This list is kept by hand: a new enumerator has to be added here too.
ENGINE_ENUM_NAMES(Composition, NONE, META_MISSIONS, META_UPGRADES, META_INVENTORY, GAME_HUD_MAIN,
                  GAME_HUD_FTUE, META_MAIN, GAME_WIN_RESULT, GAME_DEFEAT_RESULT, GAME_CHOOSE_ABILITIES,
                  GAME_ONLY_MONEY_COUNTER, META_ABILITIES, META_SUPERPOWERS, META_SKINS, OFFER_NO_ADS,
                  META_SETTINGS, LABORATORY_LOCK, META_LABORATORY, BOOSTER_MENU, BUNDLE_OFFER, SHOP,
                  WEEKEND_OFFER)

}  // namespace Orvik::UI

// Both specialisations must be seen before the codecs are first used with Composition, so they
// stay beside the enum.
template <>
struct engine::detail::Codec<Orvik::UI::Composition> : NamedOnlyEnumCodec<Orvik::UI::Composition> {};
template <>
struct engine::detail::KeyCodec<Orvik::UI::Composition> : NamedOnlyEnumKeyCodec<Orvik::UI::Composition> {};
