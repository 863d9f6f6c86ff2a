/*
 * Connects one skin card to its screen, its scroller and the saved skin status. Setup stores the
 * links and draws the first look; after that taps enter through Select, Buy or
 * ClaimByRewardedVideo, which drop out when AfterDrag reports a swipe. An unlock ends in
 * SelectNow, where the worn card is deselected through the screen's _selectedItem before this one
 * takes its place. Setup must precede the taps, since without _parent no other card is released.
 */
#include "game/meta/old_skin_screen_item.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/slide_scroller_button.h"
#include "game/core/utility/string_utility.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/old_screen_skins.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/ui/set_shown.h"

namespace Orvik::UI {

namespace {

void SetGlow(engine::Image* glow, bool shown) {
    if (glow) glow->gameObject()->SetActive(shown);
}

// The one value the reach-level text names.
struct ReachLevel {
    int message = 0;
    void Placeholders(StringUtility::Values& v) const { v("message", message); }
};

}  // namespace

void OldSkinScreenItem::Reflect(engine::Fields& f) {
    ReflectParts(f);
    f.Method("ClaimByRewardedVideo", &OldSkinScreenItem::ClaimByRewardedVideo);
    f.Method("Buy", &OldSkinScreenItem::Buy);
    f.Method("Select", &OldSkinScreenItem::Select);
}

void OldSkinScreenItem::Awake() {
    KeepReachFormat();
}

// Taken once, from the COMMON widgets, and used for a card of whatever rarity. A second read could
// find a text whose placeholder has already been replaced by a level, and that number would stick.
void OldSkinScreenItem::KeepReachFormat() {
    if (formatKept_) return;
    formatKept_ = true;
    if (auto it = _rarityWidgets.find(Rarity::COMMON); it != _rarityWidgets.end())
        if (engine::Text* text = it->second._reachLevelText.get()) _reachLevelTextFormat = text->text();
}

bool OldSkinScreenItem::AfterDrag() const {
    const engine::PagedSlideScroller* scroller = _scroller.get();
    return scroller && scroller->lastPressWasDrag();
}

void OldSkinScreenItem::Setup(const SkinData& data, RuntimeSkinStatus& status, OldScreenSkins& parent) {
    _parent = &parent;
    _scroller = parent._itemsSpace;
    // Buttons of the scroller-aware type take the link; for others the cast gives null and they
    // are passed over.
    for (const auto* button : {&_hiddenState, &_selectBtn, &_claimBtn, &_watchAdBtn, &_buyBtn})
        if (auto* own = dynamic_cast<engine::SlideScrollerButton*>(button->get()))
            own->SetScroller(_scroller.get());

    KeepReachFormat();
    const ReachLevel reach{data.levelToUnlock};
    ShowStatusLooks(data, status, StringUtility::Format(_reachLevelTextFormat, &reach));
    // A found but locked skin has its select button disabled until UnlockSkin enables it; for one
    // not found the button is hidden.
    if (status.found && !status.unlocked)
        if (engine::Button* select = _selectBtn.get()) select->SetInteractable(false);
    if (!status.found) SetShown(_selectBtn, false);
    if (status.selected) {
        SetShown(_selectionIndicator, true);
        SetShown(_selectedFrame, true);
        SetGlow(SelectionGlow(), true);
        AddAppropriateRarityVfx();
        // Gives the first SelectNow a card to deselect.
        parent._selectedItem = this;
    }
}

void OldSkinScreenItem::AddAppropriateRarityVfx() {
    if (OldScreenSkins* parent = _parent.get()) parent->ShowRarityVfx(_data.rarity);
}

void OldSkinScreenItem::ScreenShown() {
    ListenToCoins();
    UpdateBuyBtnState();
}

void OldSkinScreenItem::ClaimByRewardedVideo() {
    if (AfterDrag()) return;
    if (!Status()) return;
    // A skin that costs no ads unlocks at once, without a video.
    if (_data.adsToUnlock == 0) {
        UnlockSkin();
        return;
    }
    WatchVideo();
}

void OldSkinScreenItem::Buy() {
    if (AfterDrag()) return;
    PayAndUnlock();
}

void OldSkinScreenItem::UnlockSkin() {
    // Unlocked and worn reach the save together.
    engine::PrefsBatch batch;
    UnlockLooksAndSave();
    if (engine::Button* select = _selectBtn.get()) select->SetInteractable(true);
    // SelectNow and not Select: the swipe test could otherwise stop the equip of a skin just
    // unlocked.
    SelectNow();
}

void OldSkinScreenItem::Select() {
    if (AfterDrag()) return;
    SelectNow();
}

void OldSkinScreenItem::SelectNow() {
    RuntimeSkinStatus* status = Status();
    if (!status || status->selected) return;
    OldScreenSkins* parent = _parent.get();
    if (parent) {
        parent->_logManualEquip = true;
        // Deselect empties the screen's _selectedItem, so this card can be stored there only
        // afterwards. It also returns early for a status no longer marked selected, so it runs
        // ahead of SetSelectedSkin.
        if (OldSkinScreenItem* worn = parent->_selectedItem.get()) worn->Deselect();
    }
    AddAppropriateRarityVfx();
    if (parent) parent->_selectedItem = this;
    status->seen = true;
    SaveStatuses();
    ShowBadge(false);
    Inventory::Instance()->SetSelectedSkin(_data.itemId);
    SetShown(_selectionIndicator, true);
    SetGlow(SelectionGlow(), true);
    // The rarity's frame and the selected frame take turns; Deselect does the reverse.
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, false);
    SetShown(_selectedFrame, true);
    AbilitiesPreviewScene::Instance()->SetSkin(_data);
    DressLevelHero();
}

void OldSkinScreenItem::Deselect() {
    RuntimeSkinStatus* status = Status();
    if (!status || !status->selected) return;
    if (OldScreenSkins* parent = _parent.get()) parent->_selectedItem = nullptr;
    status->selected = false;
    SaveStatuses();
    SetShown(_selectionIndicator, false);
    SetGlow(SelectionGlow(), false);
    if (const RarityWidgets* own = OwnWidgets()) SetShown(own->_frame, true);
    SetShown(_selectedFrame, false);
}

// The card receives the press in the scroller's place; passing it on lets the scroller tell a tap
// from a swipe, which AfterDrag then asks for.
void OldSkinScreenItem::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (engine::PagedSlideScroller* scroller = _scroller.get()) scroller->NotifyPress();
}

void OldSkinScreenItem::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (engine::PagedSlideScroller* scroller = _scroller.get())
        scroller->OnInitializePotentialDrag(eventData);
}

void OldSkinScreenItem::OnBeginDrag(engine::PointerEventData& eventData) {
    if (engine::PagedSlideScroller* scroller = _scroller.get()) scroller->OnBeginDrag(eventData);
}

void OldSkinScreenItem::OnDrag(engine::PointerEventData& eventData) {
    if (engine::PagedSlideScroller* scroller = _scroller.get()) scroller->OnDrag(eventData);
}

void OldSkinScreenItem::OnEndDrag(engine::PointerEventData& eventData) {
    if (engine::PagedSlideScroller* scroller = _scroller.get()) scroller->OnEndDrag(eventData);
}

}  // namespace Orvik::UI
