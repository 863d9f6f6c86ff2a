/*
 * Runs onClick for pointer clicks and for direct Press calls through the same interactable check,
 * and registers both with Fields.
 */
#include "engine/ui/button.h"

#include "engine/assets/fields.h"

namespace engine {

void Button::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("onClick", onClick);
    f.Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
