/*
 * Offers an immediate layout by passing the element to UISystem::LayoutSubtree.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/ui_system.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    UISystem::LayoutSubtree(rect);
}

}  // namespace engine
