/*
 * Gives the grid a transform to place and keeps no selection state itself.
 */
#include "game/meta/selection/fake_scroll_item.h"

#include "engine/core/log.h"

namespace Orvik::UI {

engine::Transform* FakeScrollItem::Transform() {
    return transform();
}

void FakeScrollItem::SetSelected(bool /*value*/) {
    engine::Log::Info("Fake item");
}

}  // namespace Orvik::UI
