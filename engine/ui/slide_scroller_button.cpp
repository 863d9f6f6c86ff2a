/*
 * Notifies the scroller before the button handles the press, and keeps the scroller it finds for
 * later presses.
 */
#include "engine/ui/slide_scroller_button.h"

namespace engine {

void SlideScrollerButton::Reflect(Fields& f) {
    Button::Reflect(f);
    f("scroller", scroller);
}

void SlideScrollerButton::OnPointerDown(PointerEventData& eventData) {
    if (!scroller) scroller = GetComponentInParent<PagedSlideScroller>();
    if (PagedSlideScroller* s = scroller.get()) s->NotifyPress();
    Button::OnPointerDown(eventData);
}

}  // namespace engine
