/*
 * Calls current() on waking for its side effect of creating the system.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/application.h"
#include "engine/ui/event_system.h"

namespace engine {

void GraphicRaycaster::Awake() {
    EventSystem::current();
}

}  // namespace engine
