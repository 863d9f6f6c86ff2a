/*
 * Turns the saved inventory into what one slot shows, and taps on it into purchases, video counts
 * and picks. Refresh is the one place that decides which buttons, icon and texts are visible, so
 * changes of ownership or coins show only after it runs. Each pick goes through ButtonPressed
 * first, which has the screen unselect the old slot, and then SetSelected(true), which records the
 * choice and updates the screen's description and preview. Callbacks hold a Ref to the slot and
 * test it before use, because a tap or a video's end can come later than the slot's life.
 */
#include "game/meta/selection/screen_abilities_ability_scroll_item.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/ui/scroll_rect.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/selection/screen_abilities.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Analytics::UnlockType;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.get()) label->SetText(value);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Copies the record into the slot, so later calls don't depend on the caller's reference. The tap
// listener is added here and, unlike those of the buy and video buttons, is not removed by
// Refresh, so one Init per slot is enough.
void ScreenAbilitiesAbilityScrollItem::Init(const Orvik::Data::AbilityData& record, ScreenAbilities& screen) {
    data = record;
    screenAbilities = &screen;
    if (engine::Image* icon = unlockedIcon.get()) icon->SetSprite(data.Icon);
    if (engine::Button* tap = selectBtn.get()) {
        const engine::Ref<ScreenAbilitiesAbilityScrollItem> self(this);
        tap->onClick.AddListener([self] {
            if (ScreenAbilitiesAbilityScrollItem* slot = self.get()) slot->OnTap();
        });
    }
}

// Having exactly the price is enough: 100 coins buy an ability that costs 100.
bool ScreenAbilitiesAbilityScrollItem::coinsCompare() const {
    return Inventory::Instance()->Coins.Value() >= data.coinsToUnlock;
}

// The result refers into the saved list itself, so changing it changes the save data, but the
// caller must call Save to keep it. Don't hold it across anything that adds rows, since a growing
// vector moves its elements.
int& ScreenAbilitiesAbilityScrollItem::WatchedAds() {
    auto& rows = Inventory::Instance()->abilitiesData.Value();
    auto row =
        std::find_if(rows.begin(), rows.end(), [this](const auto& r) { return r.itemID == data.itemId; });
    if (row != rows.end()) return row->watchedADS;
    rows.emplace_back(data.itemId, 0);
    return rows.back().watchedADS;
}

void ScreenAbilitiesAbilityScrollItem::ShowBadge(bool show) {
    SetShown(notification.get(), show);
}

// Safe to repeat: it recomputes everything from the inventory and replaces the button listeners
// instead of stacking them.
void ScreenAbilitiesAbilityScrollItem::Refresh() {
    Inventory& inventory = *Inventory::Instance();
    const AbilityID id = data.itemId;
    unlocked = inventory.AbilityUnlocked(id);
    used = inventory.AbilityUsed(id);
    const int level = inventory.completion.Value().level;
    const bool forAds = data.unlockedForAds();
    // The count is looked up only for abilities that take videos, so others get no row in the
    // saved list.
    const int watched = forAds ? WatchedAds() : 0;
    const bool videoPending = forAds && watched < data.adsToUnlock;
    const bool coinOnly = !unlocked && !forAds;
    // Levels are counted from 0 here: with levelToUnlock 4 the slot opens at saved level 4, which
    // the label below calls "reach lvl 5".
    const bool reached = level >= data.levelToUnlock;

    if (engine::Image* icon = unlockedIcon.get())
        icon->gameObject()->SetActive(unlocked || (reached && !(coinOnly && data.inapp)));
    // The badge marks an ability announced as new, or one owned but not yet picked; picking it
    // ends the second reason through AbilitySetUsed.
    ShowBadge(inventory.AbilityNotify(id) || (unlocked && !used));
    if (engine::Button* watch = _watchAdBtn.get())
        watch->gameObject()->SetActive(!unlocked && videoPending && reached);
    // This button serves two cases: a video ability below its level, and an in-app one not owned
    // yet, whatever the level.
    if (engine::Button* reach = _reachLvlBtn.get())
        reach->gameObject()->SetActive(!unlocked && ((videoPending && !reached) || data.inapp));
    const bool buyShown = coinOnly && !data.inapp;
    if (engine::Button* buy = _buyBtn.get()) buy->gameObject()->SetActive(buyShown);
    SetShown(_buyBtnEnabled.get(), coinsCompare());
    SetShown(_buyBtnDisabled.get(), !coinsCompare());

    const engine::Ref<ScreenAbilitiesAbilityScrollItem> self(this);
    // Listeners go before any are added again, otherwise each Refresh would add one more and a
    // single tap would buy or ask for a video several times.
    if (engine::Button* watch = _watchAdBtn.get()) watch->onClick.RemoveAllListeners();
    if (engine::Button* buy = _buyBtn.get()) buy->onClick.RemoveAllListeners();
    if (data.inapp) SetText(_reachLvlBtnText, "shop");
    if (forAds) {
        if (engine::Button* watch = _watchAdBtn.get())
            watch->onClick.AddListener([self] {
                if (ScreenAbilitiesAbilityScrollItem* slot = self.get()) slot->WatchAd();
            });
        // The last video needed reads "GET" instead of a count: with adsToUnlock 3, the label goes
        // "0/3", "1/3", "GET".
        SetText(_watchAdBtnText, watched < data.adsToUnlock - 1
                                     ? engine::Format("{0}/{1}", watched, data.adsToUnlock)
                                     : "GET");
        SetText(_reachLvlBtnText, "reach lvl " + std::to_string(data.levelToUnlock + 1));
    }
    if (buyShown) {
        if (engine::Button* buy = _buyBtn.get())
            buy->onClick.AddListener([self] {
                if (ScreenAbilitiesAbilityScrollItem* slot = self.get()) slot->Buy();
            });
        SetText(_buyBtnEnabledText, std::to_string(data.coinsToUnlock));
        SetText(_buyBtnDisabledText, std::to_string(data.coinsToUnlock));
    }
    // Selecting the ability counts as having seen it, so its id leaves the saved list of new ones;
    // remove and erase take out duplicates too.
    if (selected && inventory.AbilityNotify(id)) {
        auto& notify = inventory.notifyAbilities.Value();
        notify.erase(std::remove(notify.begin(), notify.end(), id), notify.end());
        inventory.notifyAbilities.Save();
    }
}

void ScreenAbilitiesAbilityScrollItem::Buy() {
    Inventory& inventory = *Inventory::Instance();
    // Checked again at the tap, since the coins may have changed after the last Refresh decided
    // which button face to show.
    if (!coinsCompare()) return;
    inventory.Coins.SetValue(inventory.Coins.Value() - data.coinsToUnlock);
    inventory.AbilityAdd(data.itemId);
    inventory.analytics.Value().AddSpentAbilities(data.coinsToUnlock);
    inventory.analytics.Save();
    AnalyticsAggregator::Instance()->SendAbilityPaidUnlock(data.itemId, UnlockType::coins);
    // The ability is already owned at this point, so the Refresh inside SetSelected draws it as
    // unlocked. ButtonPressed must precede SetSelected, or its Unselect would take away the new
    // selection.
    ButtonPressed();
    SetSelected(true);
    // SetSelected returns early when the slot is already selected, so this call makes sure that
    // the new state is drawn.
    Refresh();
}

void ScreenAbilitiesAbilityScrollItem::WatchAd() {
    // A second tap while the video runs must not ask for another.
    if (engine::Button* watch = _watchAdBtn.get()) watch->onClick.RemoveAllListeners();
    const engine::Ref<ScreenAbilitiesAbilityScrollItem> self(this);
    // Exactly one video is counted per reward. Both callbacks end in Refresh, which puts back the
    // listener removed above; without it the button would stay dead after a failed video.
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            ScreenAbilitiesAbilityScrollItem* slot = self.get();
            if (!slot) return;
            Inventory& inventory = *Inventory::Instance();
            int& watched = slot->WatchedAds();
            // The count stops at adsToUnlock. The test below stands apart from this one, so a
            // count already at the limit still leads to the unlock.
            if (watched < slot->data.adsToUnlock) {
                ++watched;
                inventory.abilitiesData.Save();
            }
            if (watched >= slot->data.adsToUnlock) {
                inventory.AbilityAdd(slot->data.itemId);
                AnalyticsAggregator::Instance()->SendAbilityPaidUnlock(slot->data.itemId, UnlockType::ad);
                slot->ButtonPressed();
                slot->SetSelected(true);
            }
            slot->Refresh();
        },
        [self](Orvik::Ads::AdResult result) {
            UIManager::OnAdManagerFailed(result);
            if (ScreenAbilitiesAbilityScrollItem* slot = self.get()) slot->Refresh();
        },
        Orvik::Ads::AdScreen::ABILITY_MENU);
}

void ScreenAbilitiesAbilityScrollItem::ButtonPressed() {
    ScreenAbilities* screen = screenAbilities.get();
    if (!screen) return;
    // While the tutorial's first pick is pending, the highlight and the pointing hand end here and
    // the page can be scrolled again.
    if (!Inventory::Instance()->ftueStages.Value().abilityScreenSelect) {
        if (engine::ScrollRect* scroll = screen->abilitiesScroll.get()) scroll->SetEnabled(true);
        FTUEUtility* overlay = FTUEUtility::Instance();
        overlay->EndHighlight(gameObject());
        overlay->HideTap();
        if (engine::ScrollRect* scroll = screen->abilitiesScroll.get()) scroll->SetHorizontal(true);
    }
    // Clears the old selection before the caller selects this slot, and marks the pick as made by
    // hand.
    screen->Unselect();
    screen->ManualSelect();
}

void ScreenAbilitiesAbilityScrollItem::OnTap() {
    Inventory& inventory = *Inventory::Instance();
    const AbilityID id = data.itemId;
    if (inventory.AbilityUnlocked(id) && !selected) {
        ButtonPressed();
        SetSelected(true);
        return;
    }
    const bool owned = inventory.AbilityUnlocked(id);
    // The same rule as the badge in Refresh; tapping a slot that isn't owned neither buys nor
    // selects it.
    ShowBadge(owned && !inventory.AbilityUsed(id) ? true : inventory.AbilityNotify(id));
}

void ScreenAbilitiesAbilityScrollItem::SetSelected(bool value) {
    // Repeated calls stop here, so the effects don't restart and the choice isn't written twice.
    if (value == selected) return;
    selected = value;
    // Only selecting writes to the inventory. Deselecting leaves the saved choice as it is, so a
    // screen can drop its selection without losing the player's pick.
    if (value) {
        Inventory& inventory = *Inventory::Instance();
        inventory.selectedAbility.SetValue(data.itemId);
        if (!inventory.AbilityUsed(data.itemId)) inventory.AbilitySetUsed(data.itemId);
    }
    if (ScreenAbilities* screen = screenAbilities.get()) {
        if (value) screen->SetDescription(data.itemId);
        if (value) screen->PlaySelectedAbilityFX(data.itemId);
    }
    SetShown(selectedShine.get(), value);
    Refresh();
}

}  // namespace Orvik::UI
