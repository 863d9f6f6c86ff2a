#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The gear of the main menu: it locks the other menu buttons and opens the settings.
class WidgetSettingsButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;

    engine::Ref<engine::Button> btn;
};

}  // namespace Orvik::UI
