#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace Orvik::RuntimeFlow {

// Shows the current location's announcer over the screen, optionally while the camera flies in
// from a start pose, then leads on through "Out". A location whose saved entry is not yet shown
// plays it once (the first location not on a fresh save: the tutorial has the screen then); the
// bonus location, which has no entry, plays it on every visit; a location that does not play
// leads on at once.
class Announcer : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("labelDelay", labelDelay);
        f("labelSpeed", labelSpeed);
        f("useCamera", useCamera);
        f("beginCameraPosition", beginCameraPosition);
        f("beginCameraRotation", beginCameraRotation);
        f("easeCameraMove", easeCameraMove);
        f("durationCameraMove", durationCameraMove);
        f("postDelay", postDelay);
    }

    void RegisterPorts() override;

    float labelDelay = 0;  // seconds of game time
    float labelSpeed = 2;
    bool useCamera = false;
    engine::Vector3 beginCameraPosition{0, 0, 0};  // from the goal position
    engine::Vector3 beginCameraRotation{0, 0, 0};  // Euler degrees
    engine::Ease easeCameraMove = engine::Ease::OutQuad;
    float durationCameraMove = 0;  // seconds: the move in real time, the turn in game time
    float postDelay = 0;           // seconds of real time

private:
    engine::Routine Process(engine::Flow flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
