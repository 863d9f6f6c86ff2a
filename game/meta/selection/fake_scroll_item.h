#pragma once

#include "engine/core/component.h"
#include "game/meta/selection/i_selectable_item.h"

namespace Orvik::UI {

// A placeholder that fills the last page of a selection grid; it can never be selected.
class FakeScrollItem : public engine::Behaviour, public ISelectableItem {
public:
    engine::Transform* Transform() override;
    bool Selected() const override { return false; }
    // Only logs "Fake item".
    void SetSelected(bool value) override;
    void Refresh() override {}
};

}  // namespace Orvik::UI
