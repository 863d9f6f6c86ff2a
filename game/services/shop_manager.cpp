#include "game/services/shop_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace Orvik::Purchasing {

void ShopManager::Initialize() {
    if (isInitialized || isInitializing) return;
    engine::Log::Info("ShopManager: requested initialization");
    isInitializing = true;
}

void ShopManager::Setup() {
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Orvik::Purchasing
