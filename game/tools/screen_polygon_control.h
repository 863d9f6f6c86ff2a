#pragma once

#include "game/data/location_data.h"

namespace Orvik::Polygon {

// The test range's control screen. So far only the location the tester chose, which the level
// launch builds in the test range; the screen itself joins with the test range.
class ScreenPolygonControl {
public:
    static constexpr const char* kLocationKey = "POLYGON_LOCATION";

    // The saved location name; LOCATION_1 when none is saved, and with a warning when the saved
    // text names no location.
    static Orvik::Data::LocationData::ItemID GetLocation();
};

}  // namespace Orvik::Polygon
