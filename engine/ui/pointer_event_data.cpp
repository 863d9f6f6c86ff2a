/*
 * Looks up the event camera for a pointer's press or current hit through the hit graphic's canvas,
 * giving null when the graphic or canvas is missing.
 */
#include "engine/ui/pointer_event_data.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
const Component* CameraOf(const RaycastResult& r) {
    Graphic* g = r.graphic.get();
    Canvas* c = g ? g->canvas() : nullptr;
    return c ? c->eventCamera() : nullptr;
}
}  // namespace

const Component* PointerEventData::pressEventCamera() const {
    return CameraOf(pointerPressRaycast);
}
const Component* PointerEventData::enterEventCamera() const {
    return CameraOf(pointerCurrentRaycast);
}

}  // namespace engine
