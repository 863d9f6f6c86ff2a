/*
 * Runs one slot of the superpower grid: Init binds the record and the tap, OnTap decides whether a
 * tap selects, and SetSelected carries the pick to the save and the screen. The inventory holds
 * the real state, while the used and unlocked members are copies that Refresh reads again. On a
 * successful tap the screen drops its pick before this slot stores the new one.
 */
#include "game/meta/selection/screen_superpowers_superpower_scroll_item.h"

#include <algorithm>

#include "engine/ui/scroll_rect.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/selection/screen_superpowers.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void ScreenSuperpowersSuperpowerScrollItem::Init(const Orvik::Data::SuperpowerData& record,
                                                 ScreenSuperpowers& screen) {
    data = record;
    screenAbilities = &screen;
    if (engine::Image* icon = unlockedIcon.get()) icon->SetSprite(data.Icon());
    if (engine::Button* tap = selectBtn.get()) {
        // The listener keeps a Ref and resolves it at tap time, so it does nothing once the slot
        // no longer resolves.
        const engine::Ref<ScreenSuperpowersSuperpowerScrollItem> self(this);
        tap->onClick.AddListener([self] {
            if (ScreenSuperpowersSuperpowerScrollItem* slot = self.get()) slot->OnTap();
        });
    }
}

void ScreenSuperpowersSuperpowerScrollItem::Refresh() {
    Inventory& inventory = *Inventory::Instance();
    const SuperpowerID id = data.itemId;
    used = inventory.SuperpowerUsed(id);
    unlocked = inventory.SuperpowerUnlocked(id);
    if (engine::Image* icon = unlockedIcon.get()) icon->gameObject()->SetActive(unlocked);
    if (engine::GameObject* badge = notification.get())
        badge->SetActive(inventory.SuperpowerNotify(id) || (unlocked && !used));
    // Being selected uses up the notification. The remove and erase pair takes out every copy of
    // this id, and the list is edited in place, so Save has to follow.
    if (selected && inventory.SuperpowerNotify(id)) {
        auto& notify = inventory.notifySuperpower.Value();
        notify.erase(std::remove(notify.begin(), notify.end(), id), notify.end());
        inventory.notifySuperpower.Save();
    }
}

void ScreenSuperpowersSuperpowerScrollItem::SetUsed() {
    Inventory& inventory = *Inventory::Instance();
    if (!inventory.SuperpowerUsed(data.itemId)) inventory.SuperpowerSetused(data.itemId);
}

void ScreenSuperpowersSuperpowerScrollItem::OnTap() {
    Inventory& inventory = *Inventory::Instance();
    const SuperpowerID id = data.itemId;
    const bool owned = inventory.SuperpowerUnlocked(id);
    ScreenSuperpowers* screen = screenAbilities.get();
    // Only an owned slot that is not yet selected and has a screen can be picked; other taps fall
    // through to the badge update.
    if (owned && !selected && screen) {
        // Until this tutorial stage is recorded, a pick also ends the highlight and the tap hint
        // and turns sideways scrolling on.
        if (!inventory.ftueStages.Value().superpowerScreenSelect) {
            FTUEUtility* overlay = FTUEUtility::Instance();
            overlay->EndHighlight(gameObject());
            overlay->HideTap();
            if (engine::ScrollRect* scroll = screen->superpowerScroll.get()) scroll->SetHorizontal(true);
        }
        // The screen lets go of its pick before SetSelected stores this one, and ManualSelect
        // flags the choice as made by hand.
        screen->Unselect();
        screen->ManualSelect();
        SetSelected(true);
        return;
    }
    // Same rule as in Refresh: owned and unused lights the badge, otherwise the notification list
    // decides.
    if (engine::GameObject* badge = notification.get())
        badge->SetActive(owned && !inventory.SuperpowerUsed(id) ? true : inventory.SuperpowerNotify(id));
}

void ScreenSuperpowersSuperpowerScrollItem::SetSelected(bool value) {
    // Setting the current state again stops here, so it neither stores the pick nor replays the
    // effect.
    if (value == selected) return;
    selected = value;
    Inventory& inventory = *Inventory::Instance();
    ScreenSuperpowers* screen = screenAbilities.get();
    if (value) {
        inventory.selectedSuperpower.SetValue(data.itemId);
        if (screen) screen->SetDescription(data.itemId);
        // Inside the tutorial a pick counts as a look at once; outside, only leaving it does.
        if (!inventory.ftueStages.Value().superpowerScreenExit) SetUsed();
        if (screen) screen->PlaySelectedAbilityFX(data.itemId);
    } else {
        SetUsed();
    }
    if (engine::GameObject* shine = selectedShine.get()) shine->SetActive(value);
    // Comes last so that it reads the new state: after a deselect SetUsed has run, so the badge
    // stays only for a pending notification.
    Refresh();
}

}  // namespace Orvik::UI
