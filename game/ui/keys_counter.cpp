#include "game/ui/keys_counter.h"

#include "game/save/inventory.h"

namespace Orvik::UI {

void KeysCounter::Reflect(engine::Fields& f) {
    Counter::Reflect(f);
    f("_rootCanvas", _rootCanvas);
}

void KeysCounter::Start() {
    Follow(Inventory::Instance()->Keys);
}

}  // namespace Orvik::UI
