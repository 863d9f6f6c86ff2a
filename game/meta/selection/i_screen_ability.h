#pragma once

namespace Orvik::UI {

// What a slot asks of its selection screen; Id is the ability or the superpower id.
template <class Id>
class IScreenAbility {
public:
    virtual ~IScreenAbility() = default;
    // Title and description of the id; NONE empties both on the ability screen.
    virtual void SetDescription(Id id) = 0;
    virtual void PlaySelectedAbilityFX(Id id) = 0;
    // The first selected slot in display order is deselected (and a tutorial step may move on).
    virtual void Unselect() = 0;
    // The player picked a slot during this visit.
    virtual void ManualSelect() = 0;
};

}  // namespace Orvik::UI
