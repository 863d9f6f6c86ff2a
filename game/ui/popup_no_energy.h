#pragma once

#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// Stops a level start when the player lacks energy. Close answers false. While it shows it offers
// energy for a rewarded video, or, while that offer cools down, counts the time to it once a
// second. The offer's button has no action yet: a layout may leave it out.
class PopupNoEnergy : public PopupBackdrop<bool> {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Update() override;

    engine::Ref<engine::Button> showAd;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::GameObject> cannotUseAdRoot;
    engine::Ref<engine::Text> cannotUseAdText;
    // The Unix second of the last countdown update.
    int64_t lastSeconds = 0;
};

}  // namespace Orvik::UI
