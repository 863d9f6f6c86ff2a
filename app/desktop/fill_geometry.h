#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/image.h"

namespace desktop {

// The part of a filled image that shows, as triangles (three points each) in the image's unit
// square (0,0 lower left to 1,1 upper right). Radial fills sweep from the origin's edge or corner,
// clockwise unless told otherwise; angles are measured in the unit square, as the original
// platform did, so a 90-degree fill always ends in the opposite corner.
class FillGeometry {
public:
    static std::vector<engine::Vector2> Triangles(engine::Image::FillMethod method, int origin, float amount,
                                                  bool clockwise);
};

}  // namespace desktop
