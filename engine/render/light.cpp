#include "engine/render/light.h"

#include "engine/assets/fields.h"
#include "engine/render/render_system.h"

namespace engine {

void Light::OnEnable() {
    detail::RenderSystem::Get().AddDrawn(*this, drawnSlot_);
}

void Light::OnDisable() {
    if (auto* system = detail::RenderSystem::Find()) system->RemoveDrawn(drawnSlot_);
}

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
