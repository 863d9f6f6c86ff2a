/*
 * Owns the single installed camera bridge; Install destroys the previous one, so a pointer from
 * Current must not be kept across a later Install.
 */
#include "engine/ui/canvas_camera_bridge.h"

#include "engine/core/statics.h"

namespace engine {

namespace {
std::unique_ptr<CanvasCameraBridge>& Slot() {
    static std::unique_ptr<CanvasCameraBridge> bridge;
    static StaticReset reset{[] { bridge.reset(); }};
    return bridge;
}
}  // namespace

void CanvasCameraBridge::Install(std::unique_ptr<CanvasCameraBridge> bridge) {
    Slot() = std::move(bridge);
}
const CanvasCameraBridge* CanvasCameraBridge::Current() {
    return Slot().get();
}

}  // namespace engine
