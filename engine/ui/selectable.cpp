/*
 * Keeps the pressed and hovered flags from pointer events, and works out on each call whether the
 * control may be used.
 */
#include "engine/ui/selectable.h"

#include "engine/assets/fields.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::Reflect(Fields& f) {
    f("interactable", interactable_);
    f("targetGraphic", targetGraphic_);
    f.Method("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Of(*gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control switched off while held does not stay
    // pressed.
    pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnDisable() {
    // Otherwise a control enabled again could start out held or hovered.
    pointerDown_ = pointerInside_ = false;
}

}  // namespace engine
