/*
 * Scales an object on pointer events: a press goes to targetScale, a release or exit to
 * initialScale. All three pass through ScaleTo, which checks the gates and keeps a single tween in
 * scaleTween.
 */
#include "game/ui/widgets/button_scale_behaviour.h"

#include "engine/tween/transform_tweens.h"
#include "game/ui/ui_manager.h"

void ButtonScaleBehaviour::Awake() {
    initialScale = engine::Vector3(1, 1, 1);
}

// The tween may be moving scaleObject, which can outlive this component.
void ButtonScaleBehaviour::OnDestroy() {
    scaleTween.Kill();
}

engine::Transform* ButtonScaleBehaviour::ScaledTransform() {
    if (engine::Transform* own = scaleObject.get()) return own;
    return transform();
}

void ButtonScaleBehaviour::ScaleTo(engine::Vector3 scale) {
    if (!allow || !Orvik::UI::UIManager::Instance()->inputAllowed) return;
    // The new tween starts from the current scale, so a release at 0.9 grows from there to 1.
    scaleTween.Kill();
    scaleTween = engine::TransformTweens::Scale(ScaledTransform(), scale, duration)
                     .SetEase(easeFunction)
                     .SetUpdate(true);
}

void ButtonScaleBehaviour::OnPointerDown(engine::PointerEventData&) {
    ScaleTo(targetScale);
}

void ButtonScaleBehaviour::OnPointerUp(engine::PointerEventData&) {
    ScaleTo(initialScale);
}

void ButtonScaleBehaviour::OnPointerExit(engine::PointerEventData&) {
    ScaleTo(initialScale);
}
