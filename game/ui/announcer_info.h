#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// One announcement: the key of its word and the word's four-corner colours.
struct AnnouncerInfo {
    std::string text;
    engine::VertexGradient gradient;
    void Reflect(engine::Fields& f) {
        f("text", text);
        f("gradient", gradient);
    }
};

}  // namespace Orvik::UI
