#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The spinner shown while a purchase runs: its owner shows and hides it directly, and it turns its
// image for as long as it shows (on game time). Showing or hiding it does not change `shown`.
class LoaderNode : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("loaderImage", loaderImage);
        f("rotationTime", rotationTime);
    }

    void InitializeScreen() override;
    void ShowInstant() override;
    void HideInstant() override;

    engine::Ref<engine::GameObject> loaderImage;
    float rotationTime = 1;  // seconds per turn
    engine::Tween rotateTween;
};

}  // namespace Orvik::UI
