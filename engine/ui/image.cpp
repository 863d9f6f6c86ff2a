#include "engine/ui/image.h"

#include "engine/assets/fields.h"

namespace engine {

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", sprite_);
    // Not "type": a component's "type" names the component in data.
    f("imageType", type_);
    f("fillMethod", fillMethod_);
    f("fillAmount", fillAmount_);
    f("fillClockwise", fillClockwise_);
    f("fillOrigin", fillOrigin_);
    f("preserveAspect", preserveAspect_);
    f.Method("SetSprite", &Image::SetSprite);
    f.Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
