#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Fields;
class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one once any is.
class ToggleGroup : public Behaviour {
public:
    ToggleGroup() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    // Turns every other toggle of the group off (with their callbacks).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    bool AnyTogglesOnBesides(const Toggle& toggle) const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With allowSwitchOff false and none on, turns the first active-and-enabled toggle on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    void Start() override { EnsureValidState(); }

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
