/*
 * Holds references to its toggles and keeps them exclusive by calling back into them. Toggle::Set
 * asks AnyTogglesOnBesides before going off and calls NotifyToggleOn after going on. Turning
 * toggles off from here runs into that same check, so allowSwitchOff_ is raised for the time and
 * then put back.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::Reflect(Fields& f) {
    f("allowSwitchOff", allowSwitchOff_);
}

// Builds a separate list without dead references, so callbacks may register or unregister toggles
// while a caller loops over it.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (auto& r : toggles_)
        if (r.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // Dead references are dropped in the same pass.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t == &toggle || !t->isOn()) continue;
        // Others go off even in a strict group: one is on now.
        const bool keep = allowSwitchOff_;
        allowSwitchOff_ = true;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
        allowSwitchOff_ = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

bool ToggleGroup::AnyTogglesOnBesides(const Toggle& toggle) const {
    for (Toggle* t : toggles())
        if (t != &toggle && t->isOn()) return true;
    return false;
}

// Active means on here: a disabled toggle that is on counts too. The order is that of
// registration.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff_;
    // Without this, a strict group's last toggle would refuse to go off.
    allowSwitchOff_ = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    // Nothing is chosen again here, so even a strict group is left with none on.
    allowSwitchOff_ = keep;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (Toggle* t : toggles())
        if (t->isActiveAndEnabled()) {
            // Runs the toggle's callbacks, as a click would.
            t->SetIsOn(true);
            return;
        }
}

}  // namespace engine
