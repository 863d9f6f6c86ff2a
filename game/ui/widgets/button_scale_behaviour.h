#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"

// Press feedback: the button shrinks while held and springs back when let go or left, on real
// time, so it answers while the game is paused. Ignores presses while the UI manager's input gate
// is closed or `allow` is off.
class ButtonScaleBehaviour : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler {
public:
    void Reflect(engine::Fields& f) {
        f("scaleObject", scaleObject);
        f("duration", duration);
        f("easeFunction", easeFunction);
        f("targetScale", targetScale);
        f("allow", allow);
    }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    // The object that scales: scaleObject, else this one.
    engine::Transform* ScaledTransform();

    engine::Ref<engine::Transform> scaleObject;
    float duration = 0.25f;
    engine::Ease easeFunction = engine::Ease::OutBack;
    engine::Vector3 targetScale{0.85f, 0.85f, 1};
    engine::Tween scaleTween;
    // The rest size, whatever the object's scale was when it woke.
    engine::Vector3 initialScale{1, 1, 1};
    bool allow = true;

private:
    void ScaleTo(engine::Vector3 scale);
};
