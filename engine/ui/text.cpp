/*
 * Names the fields of a label and its corner colours for reflection.
 */
#include "engine/ui/text.h"

#include "engine/assets/fields.h"

namespace engine {

void VertexGradient::Reflect(Fields& f) {
    f("topLeft", topLeft);
    f("topRight", topRight);
    f("bottomLeft", bottomLeft);
    f("bottomRight", bottomRight);
}

void Text::Reflect(Fields& f) {
    // The base class's fields come first, and the label adds its own.
    Graphic::Reflect(f);
    f("text", text_);
    f("fontSize", fontSize_);
    f("alignment", alignment_);
    f("enableVertexGradient", enableVertexGradient_);
    f("colorGradient", colorGradient_);
    f.Method("SetText", &Text::SetText);
}

}  // namespace engine
