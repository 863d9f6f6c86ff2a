/*
 * Enters the test range's components and graph nodes, and the time controller, in the engine's
 * type registry under fixed names.
 */
#include "game/tools/tools_types.h"

#include "engine/assets/types.h"
#include "engine/graph/node.h"
#include "game/tools/polygon_control_btn.h"
#include "game/tools/polygon_control_item.h"
#include "game/tools/polygon_flow.h"
#include "game/tools/polygon_runtime.h"
#include "game/tools/polygon_ui_manager.h"
#include "game/tools/screen_polygon_control.h"
#include "game/tools/time_controller.h"

void RegisterToolsTypes() {
    engine::Types::Register<Orvik::Polygon::ScreenPolygonControl>("ScreenPolygonControl");
    engine::Types::Register<Orvik::Polygon::PolygonControlItem>("PolygonControlItem");
    engine::Types::Register<Orvik::Polygon::PolygonControlBtn>("PolygonControlBtn");
    // The full name keeps this entry apart from the base class, which is also called Runtime; the
    // UI manager below follows the same rule.
    engine::Types::Register<Orvik::Polygon::Runtime>("Orvik.Polygon.Runtime");
    engine::Types::Register<Orvik::Polygon::UIManager>("Orvik.Polygon.UIManager");
    // Graph nodes are registered with engine::Node as their base, unlike the components above.
    engine::Types::Register<Orvik::Polygon::PolygonFlow, engine::Node>("PolygonFlow");
    engine::Types::Register<Orvik::Polygon::PolygonRestart, engine::Node>("PolygonRestart");
    engine::Types::Register<TimeController>("TimeController");
}
