#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// A rewarded-video button that turns grey and stops taking presses while no video can be shown.
// The colours it restores are those its images and texts had when it woke.
class ButtonAdsAvailable : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("images", images);
        f("texts", texts);
        f("enableCheck", enableCheck);
    }

    void Awake() override;
    void Update() override;

    // The button's interactable state; false without a button.
    bool Interactable() const;
    // Greys (false) or restores (true) every image and text; the same state again changes nothing.
    void SetInteractable(bool value);

    // Empty in the template: every image (and text) below the button, itself included.
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Color> imagesColors;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Color> textsColors;
    bool enableCheck = true;
    engine::Ref<engine::Button> btn;
};

}  // namespace Orvik::UI
