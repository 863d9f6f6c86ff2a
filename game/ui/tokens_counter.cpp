#include "game/ui/tokens_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void TokensCounter::Reflect(engine::Fields& f) {
    Counter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
}

void TokensCounter::Start() {
    Follow(Inventory::Instance()->Tokens);
}

}  // namespace Orvik::UI
