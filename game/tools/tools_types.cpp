#include "game/tools/tools_types.h"

#include "engine/assets/types.h"

void RegisterToolsTypes() {
    // The cheat options and the test range register here.
}
