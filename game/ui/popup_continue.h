#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// Continue a saved level (true) or start it again (false). Kept ready; nothing in the game opens
// it yet.
class PopupContinue : public PopupBackdrop<bool> {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;

    engine::Ref<engine::Button> continueFromSave;
    engine::Ref<engine::Button> startAgain;
};

}  // namespace Orvik::UI
