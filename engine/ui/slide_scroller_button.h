#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_slide_scroller.h"

namespace engine {

// A button on the pages of a PagedSlideScroller: its presses tell the scroller (its own, or the
// nearest one above it), so that what the click calls can ask whether the press became a drag.
class SlideScrollerButton : public Button {
public:
    void Reflect(Fields& f);

    void SetScroller(PagedSlideScroller* s) { scroller = s; }
    void OnPointerDown(PointerEventData& eventData) override;

    Ref<PagedSlideScroller> scroller;
};

}  // namespace engine
