/*
 * Forwards the begin, the moves and the end of a drag to the target screen without the pointer
 * data; while the target does not resolve, each call does nothing.
 */
#include "game/meta/selection/scroll_drag_relay.h"

#include "game/meta/selection/paged_selection_screen.h"

namespace Orvik::UI {

void ScrollDragRelay::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
    if (PagedSelectionScreen* screen = target.get()) screen->BeginDrag();
}

void ScrollDragRelay::OnDrag(engine::PointerEventData& /*eventData*/) {
    if (PagedSelectionScreen* screen = target.get()) screen->Drag();
}

void ScrollDragRelay::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    if (PagedSelectionScreen* screen = target.get()) screen->EndDrag();
}

}  // namespace Orvik::UI
