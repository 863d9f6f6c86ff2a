#include "game/meta/new_skin_screen_item.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/paged_slide_scroller.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/flow/location.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/skins_tab.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/notification_mark.h"

namespace Orvik::UI {

namespace {

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.get()) p->gameObject()->SetActive(shown);
}

void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* p = part.get()) p->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

}  // namespace

void NewSkinScreenItem::Reflect(engine::Fields& f) {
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
    f.Method("SelectHidden", &NewSkinScreenItem::SelectHidden);
    f.Method("ClaimByRewardedVideo", &NewSkinScreenItem::ClaimByRewardedVideo);
    f.Method("Buy", &NewSkinScreenItem::Buy);
    f.Method("Select", &NewSkinScreenItem::Select);
    f.Method("Preview", &NewSkinScreenItem::Preview);
}

RuntimeSkinStatus* NewSkinScreenItem::Status() const {
    return Inventory::Instance()->GetSkinStatus(_data.itemId);
}

const NewSkinScreenItem::RarityWidgets* NewSkinScreenItem::OwnWidgets() const {
    auto it = _rarityWidgets.find(_data.rarity);
    return it == _rarityWidgets.end() ? nullptr : &it->second;
}

engine::GameObject* NewSkinScreenItem::HiddenStateCard() const {
    const RarityWidgets* own = OwnWidgets();
    return own ? own->_hiddenStateCard.get() : nullptr;
}

engine::Image* NewSkinScreenItem::SelectionGlow() const {
    const RarityWidgets* own = OwnWidgets();
    return own ? own->_selectionGlow.get() : nullptr;
}

void NewSkinScreenItem::SaveStatuses() {
    Inventory::Instance()->skinsStatus.Save();
}

void NewSkinScreenItem::ShowBadge(bool show) {
    NotificationMark* mark = _notification.get();
    if (!mark) return;
    if (!show)
        mark->Deactivate();
    else if (!mark->gameObject()->activeSelf() || !mark->Pulsing())
        mark->Activate();
}

void NewSkinScreenItem::SetWatchLabel(int watched) {
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, true);
    SetText(_watchAdBtnText, engine::Format("{0}/{1}", watched, _data.adsToUnlock));
}

void NewSkinScreenItem::Setup(const SkinData& data, RuntimeSkinStatus& status, NewScreenSkins& screenSkins,
                              SkinsTab& skinsTab, engine::PagedSlideScroller* /*scroller*/) {
    _data = data;
    _screenSkins = &screenSkins;
    _skinsTab = &skinsTab;
    for (const auto* icon : {&_skinLockedImg, &_skinUnlockedImg})
        if (engine::Image* image = icon->get()) image->SetSprite(data.Icon);

    const std::string reach = TranslatedLines("common_reach_lvl", std::to_string(data.levelToUnlock + 1));
    for (auto& [rarity, widgets] : _rarityWidgets) {
        SetShown(widgets._frame, false);
        SetShown(widgets._hiddenStateCard, false);
        SetText(widgets._reachLevelText, reach);
        SetShown(widgets._selectionGlow, false);
    }
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, true);

    if (status.found) {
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
            if (data.adsToUnlock > 0) {
                SetShown(_buyBtn, false);
                SetShown(_claimBtnVideoIcon, true);
                if (status.adsWatched < data.adsToUnlock - 1) {
                    SetWatchLabel(status.adsWatched);
                } else {
                    SetShown(_claimBtn, true);
                    SetText(_claimBtnText, "GET");
                    if (engine::HorizontalLayoutGroup* row = _claimButtonGroupRoot.get()) {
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
    } else {
        SetShown(_hiddenState, true);
        if (engine::GameObject* cover = HiddenStateCard()) cover->SetActive(true);
        SetShown(_foundState, false);
        SetShown(_claimBtn, false);
        SetShown(_watchAdBtn, false);
    }
    UpdateSelectedState();
}

void NewSkinScreenItem::UpdateSelectedState() {
    RuntimeSkinStatus* status = Status();
    if (status && status->selected) {
        SetShown(_selectionIndicator, true);
        SetShown(_selectedFrame, true);
        if (engine::Image* glow = SelectionGlow()) glow->gameObject()->SetActive(true);
        AddAppropriateRarityVfx();
        if (NewScreenSkins* screen = _screenSkins.get()) screen->_selectedItem = this;
        AbilitiesPreviewScene::Instance()->SetSkin(_data);
        return;
    }
    SetShown(_selectionIndicator, false);
    SetShown(_selectedFrame, false);
    if (engine::Image* glow = SelectionGlow()) glow->gameObject()->SetActive(false);
}

void NewSkinScreenItem::AddAppropriateRarityVfx() {
    if (NewScreenSkins* screen = _screenSkins.get()) screen->ShowRarityVfx(_data.rarity);
}

void NewSkinScreenItem::HideNotification() {
    ShowBadge(false);
}

void NewSkinScreenItem::ScreenShown() {
    const engine::Ref<NewSkinScreenItem> self(this);
    coins_ = Inventory::Instance()->Coins.OnChange.Subscribe([self](const int& coins) {
        if (NewSkinScreenItem* card = self.get()) card->CoinsChanged(coins);
    });
    RuntimeSkinStatus* status = Status();
    if (!status) return;
    status->previewing = status->selected;
    UpdateSelectedState();
    UpdateBuyBtnState();
    ShowBadge(!status->seen);
}

void NewSkinScreenItem::ScreenHidden() {
    coins_.Reset();
    ShowBadge(false);
    RuntimeSkinStatus* status = Status();
    if (status && status->found) {
        status->seen = true;
        SaveStatuses();
    }
}

void NewSkinScreenItem::UpdateBuyBtnState() {
    if (_data.adsToUnlock > 0) return;
    const bool enough = Inventory::Instance()->Coins.Value() >= _data.coinsToUnlock;
    SetShown(_buyBtnEnabled, enough);
    SetShown(_buyBtnDisabled, !enough);
}

void NewSkinScreenItem::CoinsChanged(int /*coins*/) {
    UpdateBuyBtnState();
}

void NewSkinScreenItem::SelectHidden() {
    if (!_data.inApp) return;
    const int level = Inventory::Instance()->completion.Value().level;
    if (level >= Orvik::Data::DB::Instance()->purchases()->levelShowShop - 1)
        UIManager::Instance()->GoToComposition(Composition::SHOP);
}

void NewSkinScreenItem::ClaimByRewardedVideo() {
    RuntimeSkinStatus* status = Status();
    if (!status) return;
    status->seen = true;
    SaveStatuses();
    ShowBadge(false);
    if (_data.adsToUnlock == 0) {
        UnlockSkin();
        return;
    }
    const engine::Ref<NewSkinScreenItem> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            NewSkinScreenItem* card = self.get();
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

void NewSkinScreenItem::Buy() {
    if (_data.adsToUnlock > 0) return;
    Inventory& inventory = *Inventory::Instance();
    if (inventory.Coins.Value() < _data.coinsToUnlock) return;
    // The price, the spending counters and the skin reach the save together.
    engine::PrefsBatch batch;
    inventory.Coins.SetValue(inventory.Coins.Value() - _data.coinsToUnlock);
    inventory.analytics.Value().AddSpentSkins(_data.coinsToUnlock);
    inventory.analytics.Save();
    UnlockSkin();
}

void NewSkinScreenItem::UnlockSkin() {
    SetShown(_skinUnlockedImg, true);
    SetShown(_skinLockedImg, false);
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, false);
    SetShown(_buyBtn, false);
    SetShown(_selectBtn, true);
    // Unlocked and worn reach the save together.
    engine::PrefsBatch batch;
    Inventory& inventory = *Inventory::Instance();
    inventory.SetSkinUnlocked(_data.itemId);
    SaveStatuses();
    RuntimeSkinStatus* status = Status();
    if (!status) return;
    status->seen = false;
    if (status->previewing)
        Select();
    else
        Preview();
}

void NewSkinScreenItem::Preview() {
    RuntimeSkinStatus* status = Status();
    if (!status || status->previewing) return;
    NewScreenSkins* screen = _screenSkins.get();
    if (screen)
        if (NewSkinScreenItem* shown = screen->_selectedItem.get()) shown->Unpreview();
    AddAppropriateRarityVfx();
    if (screen) screen->_selectedItem = this;
    status->seen = true;
    if (SkinsTab* tab = _skinsTab.get()) tab->CheckUnseenSkins();
    SaveStatuses();
    ShowBadge(false);
    SetShown(_selectionIndicator, true);
    if (engine::Image* glow = SelectionGlow()) glow->gameObject()->SetActive(true);
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, false);
    SetShown(_selectedFrame, true);
    AbilitiesPreviewScene::Instance()->SetSkin(_data);
    status->previewing = true;
    if (status->unlocked) Select();
}

void NewSkinScreenItem::Unpreview() {
    RuntimeSkinStatus* status = Status();
    if (!status || !status->previewing) return;
    if (NewScreenSkins* screen = _screenSkins.get()) screen->_selectedItem = nullptr;
    SetShown(_selectionIndicator, false);
    if (engine::Image* glow = SelectionGlow()) glow->gameObject()->SetActive(false);
    status->previewing = false;
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, true);
    SetShown(_selectedFrame, false);
}

void NewSkinScreenItem::Select() {
    RuntimeSkinStatus* status = Status();
    if (!status || !status->unlocked) return;
    if (NewScreenSkins* screen = _screenSkins.get()) screen->_equippedNewSkin = true;
    Inventory::Instance()->SetSelectedSkin(_data.itemId);
    if (::Runtime* runtime = ::Runtime::Instance())
        if (RuntimeFlow::Location* location = runtime->CurrentLocation())
            if (RuntimeFlow::Character* hero = location->Character()) hero->UpdateSkin();
}

void NewSkinScreenItem::UpdateInAppSkin() {
    SetShown(_foundState, true);
    SetShown(_skinUnlockedImg, true);
    SetShown(_skinLockedImg, false);
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, false);
    SetShown(_buyBtn, false);
}

}  // namespace Orvik::UI
