#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/meta/main_nav_bar_btn.h"
#include "game/save/inventory_records.h"
#include "game/services/analytics/analytics_event_types.h"
#include "game/ui/composition.h"

namespace Orvik::UI {

// The bar's abilities and superpowers buttons: locked, with the level to reach, until the player
// owns one; a badge while an owned one waits to be looked at or something is new; and the first
// time, the tutorial's highlight and finger on the button, the quests screen held hidden until
// the tap. Each button says what it counts and where it leads.
class MainNavBarBtnSelection : public MainNavBarBtn {
public:
    void Reflect(engine::Fields& f) {
        MainNavBarBtn::Reflect(f);
        f("_ftueFingerRotation", _ftueFingerRotation);
    }

    void OnShow() override;
    void SetState(State state) override;
    void OnClick() override;

    engine::Vector3 _ftueFingerRotation{0, 0, 120};  // Euler degrees

protected:
    virtual bool OwnsAny() const = 0;
    virtual bool HasUnused() const = 0;
    virtual bool NotifyAny() const = 0;
    virtual bool& Stage(::inventory_records::FTUEStages& stages) const = 0;
    virtual Orvik::Analytics::FTUEType Kind() const = 0;
    // The table's first level of the feature (1-based); the locked look names the one after it.
    virtual int UnlockLevel() const = 0;
    virtual Composition Target() const = 0;
};

}  // namespace Orvik::UI
