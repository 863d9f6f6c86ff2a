/*
 * Chooses in Start whether to follow the saved coins, and turns each change into the counting
 * animation with a throttled sound.
 */
#include "game/ui/coins_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void CoinsCounter::Reflect(engine::Fields& f) {
    AnimatedCounter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
    f("cashFX", cashFX);
    f("inventoryLinked", inventoryLinked);
}

void CoinsCounter::Start() {
    if (inventoryLinked)
        FollowAnimated(Inventory::Instance()->Coins);
    else
        prevValue = Value();
}

void CoinsCounter::AddCoinsAnimated(int value, int /*minValue*/) {
    Animate(value, cashFX.get());
    SoundThrottled();
}

}  // namespace Orvik::UI
