#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"

namespace engine {

class Fields;
class Graphic;

// A control the player can press: interactable unless switched off, disabled, or under a canvas
// group that is not interactable. It remembers whether a pointer holds it and is over it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // The graphic that shows the control's state (its colour is faded by game code).
    Ref<Graphic> targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    // interactable, active and enabled, and every canvas group above allows it.
    bool IsInteractable() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace engine
