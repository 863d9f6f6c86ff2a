/*
 * Lists Graphic's fields first, then the texture, its name and the part shown.
 */
#include "engine/ui/raw_image.h"

#include "engine/assets/fields.h"

namespace engine {

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("texture", texture_);
    f("textureName", textureName_);
    f("uvRect", uvRect_);
}

}  // namespace engine
