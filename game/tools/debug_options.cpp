#include "game/tools/debug_options.h"

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "game/ui/hud/screen_controls.h"
#include "platform/publisher/publisher_sdk.h"

namespace {

template <class T>
void DestroyService() {
    engine::Destroy(T::Instance()->gameObject());
    T::ResetInstance();
}

}  // namespace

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
