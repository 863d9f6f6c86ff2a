#include "engine/render/light.h"

#include "engine/assets/fields.h"

namespace engine {

void Light::Reflect(Fields& f) {
    // Not "type": a component's "type" names the component in data.
    f("lightType", type_);
    f("color", color_);
    f("intensity", intensity_);
    f("range", range_);
    f("spotAngle", spotAngle_);
    f("shadows", shadows_);
    f("cullingMask", cullingMask_);
}

}  // namespace engine
