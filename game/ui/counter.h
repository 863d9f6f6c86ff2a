#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/save/player_prefs_data.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// A small screen that shows one saved amount of the player with an icon.
class Counter : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override {}
    // The text shows v in plain decimal digits.
    virtual void SetValue(int v);
    // The text parsed as a whole number; 0 when it is none.
    int Value() const;

    // Editor-set.
    int order = 0;  // place among the counters shown together
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> counterT;  // the counter's rectangle

protected:
    // Shows the saved amount now and on every change of it.
    void Follow(PlayerPrefsData<int>& saved);
    // The world point under the counter, in front of the game camera: on the camera's ray
    // through the counter's screen point, 2 units short of where it meets the plane z = 0.
    // `rootCanvas` is the canvas above the counter, found on first use.
    engine::Vector3 WorldPointUnder(engine::Ref<engine::Canvas>& rootCanvas);

private:
    engine::Subscription followed_;
};

}  // namespace Orvik::UI
