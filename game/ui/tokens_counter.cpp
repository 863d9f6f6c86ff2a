/*
 * Keeps its own record of the last amount to tell a rise from a fall.
 */
#include "game/ui/tokens_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void TokensCounter::Reflect(engine::Fields& f) {
    AnimatedCounter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
    f("fx", fx);
}

void TokensCounter::Start() {
    FollowAnimated(Inventory::Instance()->Tokens);
    prevValue2 = prevValue;
}

void TokensCounter::AddTokensAnimated(int value, int /*minValue*/) {
    Animate(value, fx.get());
    // Going from 12 to 15 asks for the sound; a fall to 10 does not, but 11 after it does.
    if (value - prevValue2 > 0) SoundThrottled();
    prevValue2 = value;
}

}  // namespace Orvik::UI
