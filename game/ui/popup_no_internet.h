#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// Tells the player that the store could not be reached; its one button closes it.
class PopupNoInternet : public Popup<bool> {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;

    engine::Ref<engine::Button> ok;
};

}  // namespace Orvik::UI
