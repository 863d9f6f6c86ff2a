#pragma once

#include "engine/core/component.h"

namespace engine {

class Fields;

// Clips everything below it to the rectangle of the graphic on its object; showMaskGraphic false
// hides that graphic itself. Points outside the mask do not hit what it clips.
class Mask : public Behaviour {
public:
    Mask() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
