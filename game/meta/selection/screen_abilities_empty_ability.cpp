/*
 * Lets the player choose nothing, on either the ability or the superpower screen. A tap has the
 * owning screen drop its current selection and note a manual pick, and then selects this slot,
 * which saves NONE and updates the description.
 */
#include "game/meta/selection/screen_abilities_empty_ability.h"

#include "game/data/ability_data.h"
#include "game/data/superpower_data.h"
#include "game/meta/selection/i_screen_ability.h"
#include "game/meta/selection/paged_selection_screen.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

using AbilityID = Orvik::Data::AbilityData::ItemID;
using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;

void ScreenAbilitiesEmptyAbility::Init(PagedSelectionScreen& screen) {
    screenAbilities = &screen;
    if (engine::Button* tap = button.get()) {
        const engine::Ref<ScreenAbilitiesEmptyAbility> self(this);
        tap->onClick.AddListener([self] {
            if (ScreenAbilitiesEmptyAbility* slot = self.get()) slot->OnTap();
        });
    }
}

void ScreenAbilitiesEmptyAbility::OnTap() {
    PagedSelectionScreen* screen = screenAbilities.get();
    // The two interfaces are unrelated types, so the cast finds which kind of screen owns the
    // slot. A null screen fails both casts, and the slot is still selected.
    if (auto* owner = dynamic_cast<IScreenAbility<AbilityID>*>(screen)) {
        owner->Unselect();
        owner->ManualSelect();
    } else if (auto* superOwner = dynamic_cast<IScreenAbility<SuperpowerID>*>(screen)) {
        superOwner->Unselect();
        superOwner->ManualSelect();
    }
    SetSelected(true);
}

void ScreenAbilitiesEmptyAbility::SetSelected(bool value) {
    if (value == selected) return;
    selected = value;
    // Deselecting only hides the shine; the saved choice is replaced by whichever slot is selected
    // next.
    if (value) {
        Inventory* inventory = Inventory::Instance();
        PagedSelectionScreen* screen = screenAbilities.get();
        // The flag, not the screen's type, decides which saved choice is cleared, so it must match
        // the screen.
        if (ability) {
            inventory->selectedAbility.SetValue(AbilityID::NONE);
            if (auto* owner = dynamic_cast<IScreenAbility<AbilityID>*>(screen))
                owner->SetDescription(AbilityID::NONE);
        } else {
            inventory->selectedSuperpower.SetValue(SuperpowerID::NONE);
            if (auto* owner = dynamic_cast<IScreenAbility<SuperpowerID>*>(screen))
                owner->SetDescription(SuperpowerID::NONE);
        }
    }
    if (engine::GameObject* shine = selectedShine.get()) shine->SetActive(value);
}

}  // namespace Orvik::UI
