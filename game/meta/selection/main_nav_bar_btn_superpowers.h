#pragma once

#include "game/meta/selection/main_nav_bar_btn_selection.h"

namespace Orvik::UI {

// The bar's superpowers button: leads to META_SUPERPOWERS once the player owns a superpower.
class MainNavBarBtnSuperpowers : public MainNavBarBtnSelection {
protected:
    bool OwnsAny() const override;
    bool HasUnused() const override;
    bool NotifyAny() const override;
    bool& Stage(::inventory_records::FTUEStages& stages) const override { return stages.superpowerButton; }
    Orvik::Analytics::FTUEType Kind() const override { return Orvik::Analytics::FTUEType::super_power; }
    int UnlockLevel() const override;
    Composition Target() const override { return Composition::META_SUPERPOWERS; }
};

}  // namespace Orvik::UI
