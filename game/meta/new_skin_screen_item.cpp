/*
 * Drives one skin card: how it looks when the screen opens, and what its controls do to the saved
 * status, the preview hero and the worn skin. Setup ties the card to its screen and tab,
 * ScreenShown brings it in line with the save, and Preview takes the preview over from the card
 * that had it. The cards share the screen's _selectedItem, which names the previewed card. An
 * unlock goes on to Select, directly or by way of Preview, and Select wears the skin.
 */
#include "game/meta/new_skin_screen_item.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/paged_slide_scroller.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/skins_tab.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/ui/set_shown.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void NewSkinScreenItem::Reflect(engine::Fields& f) {
    ReflectParts(f);
    f.Method("SelectHidden", &NewSkinScreenItem::SelectHidden);
    f.Method("ClaimByRewardedVideo", &NewSkinScreenItem::ClaimByRewardedVideo);
    f.Method("Buy", &NewSkinScreenItem::Buy);
    f.Method("Select", &NewSkinScreenItem::Select);
    f.Method("Preview", &NewSkinScreenItem::Preview);
}

void NewSkinScreenItem::Setup(const SkinData& data, RuntimeSkinStatus& status, NewScreenSkins& screenSkins,
                              SkinsTab& skinsTab, engine::PagedSlideScroller* /*scroller*/) {
    _screenSkins = &screenSkins;
    _skinsTab = &skinsTab;
    ShowStatusLooks(data, status,
                    TranslatedLines("common_reach_lvl", std::to_string(data.levelToUnlock + 1)));
    UpdateSelectedState();
}

void NewSkinScreenItem::UpdateSelectedState() {
    RuntimeSkinStatus* status = Status();
    // The worn card also takes over _selectedItem and dresses the preview hero. The other branch
    // clears only this card's own marks and leaves _selectedItem alone, so it does not matter in
    // which order the cards are refreshed.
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

void NewSkinScreenItem::ScreenShown() {
    ListenToCoins();
    RuntimeSkinStatus* status = Status();
    if (!status) return;
    // Drops a preview left over from the last visit: only the worn skin starts out as previewed.
    status->previewing = status->selected;
    UpdateSelectedState();
    UpdateBuyBtnState();
    ShowBadge(!status->seen);
}

void NewSkinScreenItem::SelectHidden() {
    if (!_data.inApp) return;
    const int level = Inventory::Instance()->completion.Value().level;
    // With levelShowShop at 5 the shop opens from stored level 4 on; below that the tap does
    // nothing.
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
    WatchVideo();
}

void NewSkinScreenItem::Buy() {
    PayAndUnlock();
}

void NewSkinScreenItem::UnlockSkin() {
    // Unlocked and worn reach the save together.
    engine::PrefsBatch batch;
    UnlockLooksAndSave();
    RuntimeSkinStatus* status = Status();
    if (!status) return;
    // A card already previewed needs Select, as Preview would return at once; for another card
    // Preview calls Select itself once the skin is unlocked.
    if (status->previewing)
        Select();
    else
        Preview();
}

void NewSkinScreenItem::Preview() {
    RuntimeSkinStatus* status = Status();
    if (!status || status->previewing) return;
    NewScreenSkins* screen = _screenSkins.get();
    // The old card must let go before _selectedItem is set below, because Unpreview clears that
    // field and would wipe out this card.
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
    // A card that is not previewed leaves here, so it cannot clear a _selectedItem that belongs to
    // another card.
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
    // Tells NewScreenSkins::Leave that a skin was picked on this screen; without the flag the
    // change would go unreported.
    if (NewScreenSkins* screen = _screenSkins.get()) screen->_equippedNewSkin = true;
    Inventory::Instance()->SetSelectedSkin(_data.itemId);
    DressLevelHero();
}

// Changes only what the card shows and leaves the saved status alone; the values are fixed, so a
// second call changes nothing.
void NewSkinScreenItem::UpdateInAppSkin() {
    SetShown(_foundState, true);
    SetShown(_skinUnlockedImg, true);
    SetShown(_skinLockedImg, false);
    SetShown(_claimBtn, false);
    SetShown(_watchAdBtn, false);
    SetShown(_buyBtn, false);
}

}  // namespace Orvik::UI
