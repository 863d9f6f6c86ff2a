/*
 * Hands Fields the stored corner and size, negative sizes left unnormalized.
 */
#include "engine/ui/rect.h"

#include "engine/assets/fields.h"

namespace engine {

void Rect::Reflect(Fields& f) {
    f("x", x);
    f("y", y);
    f("width", width);
    f("height", height);
}

}  // namespace engine
