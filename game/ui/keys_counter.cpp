/*
 * Start hands the saved Keys to FollowAnimated; OnChanged passes its value to AddKeysAnimated,
 * which animates it with fx.
 */
#include "game/ui/keys_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void KeysCounter::Reflect(engine::Fields& f) {
    AnimatedCounter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
    f("fx", fx);
}

void KeysCounter::Start() {
    FollowAnimated(Inventory::Instance()->Keys);
}

void KeysCounter::AddKeysAnimated(int value, int /*minValue*/) {
    Animate(value, fx.get());
}

}  // namespace Orvik::UI
