#pragma once

#include "game/core/utility/singleton.h"

namespace Orvik::Purchasing {

// The store manager, kept across scene loads. The loading screen allows it to start the store once
// the game scene is active. What it starts the store with (the purchases table), the store's
// answers and the purchases themselves join here with the store.
class ShopManager : public Singleton<ShopManager> {
public:
    // Unless the store has started or is starting: logs the request and starts it.
    void Initialize();

    void Setup() override;

    bool canBeInitialized = false;
    bool isInitialized = false;
    bool isInitializing = false;
};

}  // namespace Orvik::Purchasing
