#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/meta/selection/i_selectable_item.h"

namespace Orvik::UI {

class PagedSelectionScreen;

// The none slot: selecting it clears the saved selected ability (the superpower, were `ability`
// false).
class ScreenAbilitiesEmptyAbility : public engine::Behaviour, public ISelectableItem {
public:
    void Reflect(engine::Fields& f) {
        f("ability", ability);
        f("button", button);
        f("selectedShine", selectedShine);
    }

    // Its button taps go to the screen.
    void Init(PagedSelectionScreen& screen);

    engine::Transform* Transform() override { return transform(); }
    bool Selected() const override { return selected; }
    void SetSelected(bool value) override;
    void Refresh() override {}

    // The tap: the screen's Unselect and ManualSelect, then this slot selected.
    void OnTap();

    bool ability = true;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> selectedShine;
    bool selected = false;
    engine::Ref<PagedSelectionScreen> screenAbilities;
};

}  // namespace Orvik::UI
