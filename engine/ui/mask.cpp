/*
 * Exposes to data whether the mask's own graphic is shown.
 */
#include "engine/ui/mask.h"

#include "engine/assets/fields.h"

namespace engine {

void Mask::Reflect(Fields& f) {
    f("showMaskGraphic", showMaskGraphic_);
}

}  // namespace engine
