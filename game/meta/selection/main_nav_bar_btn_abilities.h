#pragma once

#include "game/meta/selection/main_nav_bar_btn_selection.h"

namespace Orvik::UI {

// The bar's abilities button: leads to META_ABILITIES once the player owns an ability.
class MainNavBarBtnAbilities : public MainNavBarBtnSelection {
protected:
    bool OwnsAny() const override;
    bool HasUnused() const override;
    bool NotifyAny() const override;
    bool& Stage(::inventory_records::FTUEStages& stages) const override { return stages.abilityButton; }
    Orvik::Analytics::FTUEType Kind() const override { return Orvik::Analytics::FTUEType::ability; }
    int UnlockLevel() const override;
    Composition Target() const override { return Composition::META_ABILITIES; }
};

}  // namespace Orvik::UI
