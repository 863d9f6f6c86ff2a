#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A press-and-release control: a click on it (while interactable) runs onClick. A click on a
// button that is not interactable does nothing and goes no further up the tree; a disabled
// button is not a handler at all, so the click goes on to its parents.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void Reflect(Fields& f);

    void OnPointerClick(PointerEventData& eventData) override;
    // Runs onClick as a click would (when interactable).
    void Press();
};

}  // namespace engine
