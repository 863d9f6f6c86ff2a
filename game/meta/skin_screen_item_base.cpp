/*
 * Paints a skin card from its saved status and runs both ways of unlocking it, by rewarded videos
 * or by coins. ShowStatusLooks has to come first, because it stores the skin data that the status
 * lookup, the price checks and the video count rely on. WatchVideo and PayAndUnlock change the
 * save inside a batch and hand a completed unlock to the derived card's UnlockSkin, for which
 * UnlockLooksAndSave supplies the shared work.
 */
#include "game/meta/skin_screen_item_base.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/layout_group.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/set_shown.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/notification_mark.h"

namespace Orvik::UI {

namespace {

// A label that is not there is skipped, so a card may lack some of its texts.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void SkinScreenItemBase::ReflectParts(engine::Fields& f) {
    f("_hiddenState", _hiddenState);
    f("_foundState", _foundState);
    f("_skinLockedImg", _skinLockedImg);
    f("_skinUnlockedImg", _skinUnlockedImg);
    f("_notification", _notification);
    f("_rarityWidgets", _rarityWidgets);
    f("_selectBtn", _selectBtn);
    f("_selectedFrame", _selectedFrame);
    f("_selectionIndicator", _selectionIndicator);
    f("_claimBtn", _claimBtn);
    f("_claimBtnText", _claimBtnText);
    f("_claimBtnVideoIcon", _claimBtnVideoIcon);
    f("_claimButtonGroupRoot", _claimButtonGroupRoot);
    f("_watchAdBtn", _watchAdBtn);
    f("_watchAdBtnText", _watchAdBtnText);
    f("_buyBtn", _buyBtn);
    f("_buyBtnEnabled", _buyBtnEnabled);
    f("_buyBtnDisabled", _buyBtnDisabled);
    f("_buyBtnEnabledText", _buyBtnEnabledText);
    f("_buyBtnDisabledText", _buyBtnDisabledText);
}

RuntimeSkinStatus* SkinScreenItemBase::StatusFoundByLevel(const SkinData& skin) {
    Inventory& inventory = *Inventory::Instance();
    RuntimeSkinStatus* status = inventory.GetSkinStatus(skin.itemId);
    if (!status) {
        engine::Log::Warning("Too early to get status");
        return nullptr;
    }
    // Writes at most once per skin: with levelToUnlock 5, level 4 changes nothing, level 5 sets
    // found and saves, and later calls see found set and skip the save.
    if (!skin.inApp && inventory.completion.Value().level >= skin.levelToUnlock && !status->found) {
        status->found = true;
        inventory.skinsStatus.Save();
    }
    return status;
}

RuntimeSkinStatus* SkinScreenItemBase::Status() const {
    return Inventory::Instance()->GetSkinStatus(_data.itemId);
}

// Uses find rather than the index operator, which would add an empty set for a rarity the card
// lacks and could not be called from a const method.
const SkinScreenItemBase::RarityWidgets* SkinScreenItemBase::OwnWidgets() const {
    auto it = _rarityWidgets.find(_data.rarity);
    return it == _rarityWidgets.end() ? nullptr : &it->second;
}

engine::GameObject* SkinScreenItemBase::HiddenStateCard() const {
    const RarityWidgets* own = OwnWidgets();
    return own ? own->_hiddenStateCard.get() : nullptr;
}

engine::Image* SkinScreenItemBase::SelectionGlow() const {
    const RarityWidgets* own = OwnWidgets();
    return own ? own->_selectionGlow.get() : nullptr;
}

// The coin subscription goes first, so a hidden card no longer reacts to the balance. A skin still
// covered is not marked seen, which leaves its badge due for when it is found.
void SkinScreenItemBase::ScreenHidden() {
    StopListeningToCoins();
    ShowBadge(false);
    RuntimeSkinStatus* status = Status();
    if (status && status->found) {
        status->seen = true;
        SaveStatuses();
    }
}

void SkinScreenItemBase::SaveStatuses() {
    Inventory::Instance()->skinsStatus.Save();
}

void SkinScreenItemBase::ShowBadge(bool show) {
    NotificationMark* mark = _notification.get();
    if (!mark) return;
    // A mark already active and pulsing is left alone, so repeated calls do not activate it again.
    if (!show)
        mark->Deactivate();
    else if (!mark->gameObject()->activeSelf() || !mark->Pulsing())
        mark->Activate();
}

void SkinScreenItemBase::HideNotification() {
    ShowBadge(false);
}

// Swaps the claim button for the watch button and writes the progress: 1 video of 3 reads "1/3".
void SkinScreenItemBase::SetWatchLabel(int watched) {
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, true);
    SetText(_watchAdBtnText, engine::Format("{0}/{1}", watched, _data.adsToUnlock));
}

void SkinScreenItemBase::ShowStatusLooks(const SkinData& data, const RuntimeSkinStatus& status,
                                         const std::string& reachText) {
    // Stored before the widgets are touched, since OwnWidgets and HiddenStateCard below choose by
    // the rarity in _data.
    _data = data;
    for (const auto* icon : {&_skinLockedImg, &_skinUnlockedImg})
        if (engine::Image* image = icon->get()) image->SetSprite(data.Icon);
    // Every rarity's set is switched off, not just the card's own, so nothing remains from a skin
    // of another rarity shown earlier.
    for (auto& [rarity, widgets] : _rarityWidgets) {
        SetShown(widgets._frame, false);
        SetShown(widgets._hiddenStateCard, false);
        SetText(widgets._reachLevelText, reachText);
        SetShown(widgets._selectionGlow, false);
    }
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, true);

    // A skin not yet found gets its cover and returns early, so the badge step at the end is
    // reached by found skins alone.
    if (!status.found) {
        SetShown(_hiddenState, true);
        if (engine::GameObject* cover = HiddenStateCard()) cover->SetActive(true);
        SetShown(_foundState, false);
        SetShown(_claimBtn, false);
        SetShown(_watchAdBtn, false);
        return;
    }
    SetShown(_hiddenState, false);
    if (engine::GameObject* cover = HiddenStateCard()) cover->SetActive(false);
    SetShown(_foundState, true);
    if (status.unlocked) {
        SetShown(_selectBtn, true);
        SetShown(_skinLockedImg, false);
        SetShown(_claimBtn, false);
        SetShown(_watchAdBtn, false);
        SetShown(_buyBtn, false);
    } else {
        SetShown(_selectBtn, false);
        SetShown(_skinLockedImg, true);
        // A positive adsToUnlock makes this a video skin and anything else a coin skin;
        // UpdateBuyBtnState and PayAndUnlock split on the same test.
        if (data.adsToUnlock > 0) {
            SetShown(_buyBtn, false);
            SetShown(_claimBtnVideoIcon, true);
            // The last video is offered through the claim button instead of a counter. With
            // adsToUnlock 3, counts 0 and 1 show "0/3" and "1/3", while 2 shows "GET"; with
            // adsToUnlock 1 the claim button appears from the start.
            if (status.adsWatched < data.adsToUnlock - 1) {
                SetWatchLabel(status.adsWatched);
            } else {
                SetShown(_claimBtn, true);
                SetText(_claimBtnText, "GET");
                if (engine::HorizontalLayoutGroup* row = _claimButtonGroupRoot.get()) {
                    // This is a copy of the row's padding, so the change takes effect only through
                    // SetPadding.
                    engine::RectOffset padding = row->padding();
                    padding.right = 20;
                    row->SetPadding(padding);
                }
                SetShown(_watchAdBtn, false);
            }
        } else {
            SetShown(_claimBtn, false);
            SetShown(_watchAdBtn, false);
            SetShown(_buyBtn, true);
            SetText(_buyBtnEnabledText, std::to_string(data.coinsToUnlock));
            SetText(_buyBtnDisabledText, std::to_string(data.coinsToUnlock));
        }
    }
    ShowBadge(!status.seen);
}

void SkinScreenItemBase::DressLevelHero() {
    // Each link of the chain may be missing, in which case nothing is dressed.
    if (::Runtime* runtime = ::Runtime::Instance())
        if (RuntimeFlow::Location* location = runtime->CurrentLocation())
            if (RuntimeFlow::Character* hero = location->Character()) hero->UpdateSkin();
}

// The subscription lives in coins_ until StopListeningToCoins resets it. The callback goes through
// a Ref, so a change arriving when the card no longer resolves is ignored.
void SkinScreenItemBase::ListenToCoins() {
    const engine::Ref<SkinScreenItemBase> self(this);
    coins_ = Inventory::Instance()->Coins.OnChange.Subscribe([self](const int& coins) {
        if (SkinScreenItemBase* card = self.get()) card->CoinsChanged(coins);
    });
}

void SkinScreenItemBase::UpdateBuyBtnState() {
    if (_data.adsToUnlock > 0) return;
    // Having exactly the price is enough, matching the check in PayAndUnlock.
    const bool enough = Inventory::Instance()->Coins.Value() >= _data.coinsToUnlock;
    SetShown(_buyBtnEnabled, enough);
    SetShown(_buyBtnDisabled, !enough);
}

// The amount passed in is ignored because UpdateBuyBtnState reads the balance itself, which also
// lets it be called without a change event.
void SkinScreenItemBase::CoinsChanged(int /*coins*/) {
    UpdateBuyBtnState();
}

void SkinScreenItemBase::WatchVideo() {
    const engine::Ref<SkinScreenItemBase> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            // The callback runs after the request, so the card and its status are looked up
            // afresh; if either is gone, the video is not counted.
            SkinScreenItemBase* card = self.get();
            RuntimeSkinStatus* watched = card ? card->Status() : nullptr;
            if (!watched) return;
            const int ads = card->_data.adsToUnlock;
            // The count and the unlock it completes reach the save together.
            engine::PrefsBatch batch;
            watched->adsWatched += 1;
            card->SaveStatuses();
            Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
                "Skin_menu_unlock", {{"try_open_skin_name", engine::EnumToString(card->_data.itemId)},
                                     {"status", watched->adsWatched < ads ? "blocked" : "unlocked"}});
            // Works on the count already raised. With adsToUnlock 3, the first video shows "1/3",
            // the second brings up the claim button and the third unlocks. The middle test must
            // agree with the one in ShowStatusLooks, or the card would look different after being
            // shown again.
            if (watched->adsWatched >= ads) {
                card->UnlockSkin();
            } else if (watched->adsWatched + 1 < ads) {
                card->SetWatchLabel(watched->adsWatched);
            } else {
                SetShown(card->_skinLockedImg, true);
                SetShown(card->_claimBtn, true);
                SetShown(card->_watchAdBtn, false);
            }
        },
        &UIManager::OnAdManagerFailed, Orvik::Ads::AdScreen::SKIN_MENU);
}

void SkinScreenItemBase::PayAndUnlock() {
    if (_data.adsToUnlock > 0) return;
    Inventory& inventory = *Inventory::Instance();
    // Checked here whatever the button shows, so a purchase cannot take the balance below zero.
    if (inventory.Coins.Value() < _data.coinsToUnlock) return;
    // The price, the spending counters and the skin reach the save together.
    engine::PrefsBatch batch;
    inventory.Coins.SetValue(inventory.Coins.Value() - _data.coinsToUnlock);
    // The counters are changed in place through Value, so the Save after it is what writes them.
    inventory.analytics.Value().AddSpentSkins(_data.coinsToUnlock);
    inventory.analytics.Save();
    UnlockSkin();
}

// Sets the same controls as the unlocked branch of ShowStatusLooks, so the card turns into an
// owned one without a full repaint.
void SkinScreenItemBase::UnlockLooksAndSave() {
    SetShown(_skinUnlockedImg, true);
    SetShown(_skinLockedImg, false);
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, false);
    SetShown(_buyBtn, false);
    SetShown(_selectBtn, true);
    Inventory::Instance()->SetSkinUnlocked(_data.itemId);
    SaveStatuses();
    if (RuntimeSkinStatus* status = Status()) status->seen = false;
}

}  // namespace Orvik::UI
