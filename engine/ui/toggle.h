#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

// An on/off switch. A click (while interactable) flips it; in a group that does not allow every
// toggle off, a click on the toggle that is on leaves it on. The check-mark graphic shows isOn
// through its renderer alpha.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    void Reflect(Fields& f);

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the value changes; turning on turns the group's others off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Ref<ToggleGroup> group() const { return group_; }
    // Leaves the old group and joins the new one (null for none).
    void SetGroup(ToggleGroup* group);
    Ref<Graphic> graphic() const { return graphic_; }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace engine
