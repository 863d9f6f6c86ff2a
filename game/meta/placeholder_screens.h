#pragma once

#include "game/ui/screen.h"

namespace Orvik::UI {

// Placeholders of the older menu: they only carry their screen type.
class ScreenEquipment : public Screen {
public:
    void InitializeScreen() override { screenType = ScreenType::META_INVENTORY_LIST; }
    void Setup() { screenType = ScreenType::META_INVENTORY_LIST; }
};

class ScreenMainStats : public Screen {
public:
    void InitializeScreen() override { screenType = ScreenType::META_STATS; }
    void Setup() { screenType = ScreenType::META_STATS; }
};

class ScreenNumbers : public Screen {
public:
    void InitializeScreen() override { screenType = ScreenType::META_STATS; }
};

// The talents screen's placeholder, of its screen type, without content.
class ScreenUpgrades : public Screen {
public:
    void InitializeScreen() override { screenType = ScreenType::META_UPGRADES_ROULETTE; }
    void Setup() { screenType = ScreenType::META_UPGRADES_ROULETTE; }
};

}  // namespace Orvik::UI
