/*
 * Switches pass through Set, which checks the group's rule, stores the state, lets the group turn
 * the others off, and then updates the graphic and notifies. A toggle leaves its group in SetGroup
 * or OnDestroy, not when disabled, so a disabled one stays registered.
 */
#include "engine/ui/toggle.h"

#include "engine/assets/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("isOn", isOn_);
    f("graphic", graphic_);
    f("group", group_);
    f("onValueChanged", onValueChanged);
    f.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    // The last one on in a strict group stays on.
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff() && !g->AnyTogglesOnBesides(*this)) return;
    // Stored before the group is told, so listeners of the toggles it turns off already see this
    // one on.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    // Comes after the callbacks of the toggles that were turned off.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group) {
        group->RegisterToggle(*this);
        if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->SetRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    // A group given in data is joined here (SetGroup joins at once).
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
    // Set draws only on a change, so a state that came from data is first shown here.
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

}  // namespace engine
