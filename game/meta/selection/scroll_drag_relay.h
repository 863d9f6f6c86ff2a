#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_interfaces.h"

namespace Orvik::UI {

class PagedSelectionScreen;

// Sits beside a selection grid's scroll rect and passes its drags on to the screen, which snaps
// the pages once a drag ends.
class ScrollDragRelay : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    ScrollDragRelay() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f) { f("target", target); }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::Ref<PagedSelectionScreen> target;
};

}  // namespace Orvik::UI
