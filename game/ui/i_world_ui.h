#pragma once

namespace engine {
class Camera;
}

namespace Orvik::UI {

class HPOverlay;

// A HUD element that follows a point of the 3D world; the overlay steps every one of them after
// the frame's updates, once the hero, the enemies and the camera have moved.
class IWorldUI {
public:
    virtual ~IWorldUI() = default;
    // `camera` is the rig's camera and may be null (no rig yet): nothing is placed then.
    virtual void Process(engine::Camera* camera, HPOverlay& overlay) = 0;
};

}  // namespace Orvik::UI
