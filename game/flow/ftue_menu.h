#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/core/utility/singleton.h"
#include "game/save/inventory.h"

// What the menu tutorial needs of the talents screen (META_UPGRADES_ROULETTE) and of the
// navigation screen (META_NAVIGATION); those screens implement it.
class IFTUEMenuTalents {
public:
    virtual ~IFTUEMenuTalents() = default;
    // The upgrade button's object, lifted above the tutorial fade while the step runs.
    virtual engine::GameObject* UpgradeSkillButtonRoot() = 0;
};

class IFTUEMenuNavigation {
public:
    virtual ~IFTUEMenuNavigation() = default;
    // Plays the navigation's world effect.
    virtual void EnableWorldFxFTUE() = 0;
};

// The menu scene's marker of the talents step of the menu tutorial: its presence lets the talents
// screen unlock the navigation toggles, and ApplyState(NONE) ends the step: the upgrade button
// goes back under the fade, the fade goes, and the next change of the talents lights the way to
// the level. A missing screen, or one of the wrong kind, stops it at that step with an
// engine::Exception; the steps before stay done.
class FTUEMenu : public Singleton<FTUEMenu> {
public:
    void Setup() override {}

    // Anything but NONE does nothing.
    void ApplyState(Inventory::FTUEState state);

    // Whether the loaded scenes hold one; never makes it.
    static bool Exists();

    // Seconds of game time over which the tutorial fade goes.
    static constexpr float kFadeDuration = 0.2f;

private:
    void OnTalentsChanged();

    engine::Subscription _talentsChanged;
};

// Compiled once, in ftue_menu.cpp, not again in every unit that asks for the service.
extern template class Singleton<FTUEMenu>;
