#include "game/tools/screen_polygon_control.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace Orvik::Polygon {

Orvik::Data::LocationData::ItemID ScreenPolygonControl::GetLocation() {
    using ItemID = Orvik::Data::LocationData::ItemID;
    const std::string saved =
        engine::Prefs::GetString(kLocationKey, engine::EnumToString(ItemID::LOCATION_1));
    if (auto location = engine::EnumFromName<ItemID>(saved)) return *location;
    engine::Log::Warning(engine::Format(
        "ScreenPolygonControl: {0} \"{1}\" names no location; LOCATION_1 is used", kLocationKey, saved));
    return ItemID::LOCATION_1;
}

}  // namespace Orvik::Polygon
