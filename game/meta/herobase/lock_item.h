#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widgets/button_scale_behaviour.h"

namespace Orvik::UI {

class ScreenLockedRoom;

// One padlock of the locks screen. A tap with a key spends it and opens the lock for good (saved);
// without a key the lock only shakes.
class LockItem : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("openedRoot", openedRoot);
        f("lockedRoot", lockedRoot);
        f("openedRT", openedRT);
        f("btn", btn);
        f("bsb", bsb);
        f("punchAngle", punchAngle);
        f("punchDuration", punchDuration);
        f("punchEase", punchEase);
        f("rotationAngle", rotationAngle);
        f("rotateDuration", rotateDuration);
        f("rotateEase", rotateEase);
        f("fallCurve", fallCurve);
        f("fallDuration", fallDuration);
    }

    void OnDestroy() override;

    void Init(bool opened, int index, ScreenLockedRoom* screenLockedRoom);
    // The look of the state; an opened lock takes no more presses.
    void Show();
    void Open();
    // The open-all routine's press: the press feedback, then Open. Nothing once open.
    void OpenFromScreen();

    engine::Ref<engine::GameObject> openedRoot;
    engine::Ref<engine::GameObject> lockedRoot;
    engine::Ref<engine::RectTransform> openedRT;
    engine::Ref<engine::Button> btn;
    engine::Ref<ButtonScaleBehaviour> bsb;
    float punchAngle = 45;  // degrees
    float punchDuration = 0.3f;
    engine::Ease punchEase = engine::Ease::InOutBounce;
    float rotationAngle = 45;  // degrees
    float rotateDuration = 0.15f;
    engine::Ease rotateEase = engine::Ease::Linear;
    engine::AnimationCurve fallCurve;
    float fallDuration = 0.5f;
    float finalPosY = 0;
    int index = 0;
    bool opened = false;
    engine::Tween punchTween;
    engine::Ref<ScreenLockedRoom> _screenLockedRoom;
};

}  // namespace Orvik::UI
