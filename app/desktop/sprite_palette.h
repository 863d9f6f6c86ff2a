#pragma once

#include <string_view>

#include "engine/math/color.h"

namespace desktop {

// The desktop has no sprite art: a sprite (or texture) name stands for a colour. A name that
// mentions a colour word ("btn_red", "GreenBar") gets that colour; any other name a light colour
// of its own, the same on every run. The empty name is white, so an image without a sprite shows
// its own colour exactly.
class SpritePalette {
public:
    static engine::Color ColorOf(std::string_view spriteName);
};

}  // namespace desktop
