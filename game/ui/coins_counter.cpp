#include "game/ui/coins_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void CoinsCounter::Reflect(engine::Fields& f) {
    Counter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
    f("inventoryLinked", inventoryLinked);
}

void CoinsCounter::Start() {
    if (inventoryLinked) Follow(Inventory::Instance()->Coins);
}

}  // namespace Orvik::UI
