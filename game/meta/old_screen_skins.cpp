/*
 * Fills a paged grid with skin cards, shows the worn skin through a preview camera and reports a
 * change of skin on closing. InitializeScreen checks the data, counts the pages and wires the back
 * button; InitUI makes the cards, and Show and ShowInstant run it once through made_. Cards write
 * back into the screen: _selectedItem names the worn one and _logManualEquip tells Hide that a
 * choice was made. Show keeps the worn skin in _showId for Hide to compare with. The DB, Inventory
 * and AbilitiesPreviewScene instances must exist beforehand.
 */
#include "game/meta/old_screen_skins.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "game/combat/ragdoll.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/old_skin_screen_item.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

bool OldScreenSkins::_notification = false;

namespace {

using Orvik::Data::SkinData;

// A static outlives the screen object, so the flag is put back through StaticReset and not by
// making a new screen.
engine::StaticReset resetNotification{[] { OldScreenSkins::_notification = false; }};

Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

engine::Camera* PreviewCamera() {
    return AbilitiesPreviewScene::Instance()->previewCamera.get();
}

// Lower unlock level first; at the same level the skins offered on the win screen first.
bool ShownBefore(const SkinData& x, const SkinData& y) {
    if (x.levelToUnlock != y.levelToUnlock) return x.levelToUnlock < y.levelToUnlock;
    return x.showAfterLevelCompletion && !y.showAfterLevelCompletion;
}

}  // namespace

void OldScreenSkins::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_preview", _preview);
    f("_uiIdleRagdoll", _uiIdleRagdoll);
    f("_backBtn", _backBtn);
    f("_itemPrefab", _itemPrefab);
    f("_itemsSpace", _itemsSpace);
    f("_itemsOnPage", _itemsOnPage);
    f("_logManualEquip", _logManualEquip);
    f("_vfxes", _vfxes);
}

void OldScreenSkins::InitializeScreen() {
    // Runs before anything is set up, so a missing effect shows at the start and not when a card
    // of that rarity is chosen.
    for (const SkinData& skin : Orvik::Data::DB::Instance()->skins()->Items()) {
        auto it = _vfxes.find(skin.rarity);
        if (it == _vfxes.end() || !it->second) {
            // Calls the base directly, past the override that would also reach for the preview
            // camera.
            Screen::HideInstant();
            throw engine::Exception(
                engine::Format("OldScreenSkins: skin {0} has the rarity {1}, which _vfxes has no effect for",
                               skin.itemId, skin.rarity));
        }
    }

    _items.clear();
    const int count = static_cast<int>(Orvik::Data::DB::Instance()->skins()->Items().size());
    // At least 1, since a page size of 0 would divide by zero. The sum below rounds up: 17 skins
    // at 8 a page give (17 + 7) / 8 = 3.
    const int perPage = std::max(1, _itemsOnPage);
    _pagesCount = (count + perPage - 1) / perPage;

    screenType = ScreenType::OLD_SCREEN_SKINS;
    if (engine::Button* back = _backBtn.get()) {
        const engine::Ref<OldScreenSkins> self(this);
        back->onClick.AddListener([self] {
            UIManager& ui = *UIManager::Instance();
            // Shown from outside the compositions (the console), no switch would hide it.
            const auto& holding = ui.compositionsRuntime[ui.CurrentComposition()];
            // Has to be settled before GoToComposition, which changes the current composition that
            // the lookup depends on.
            const bool outside = std::find(holding.begin(), holding.end(), self) == holding.end();
            UIManager::UnlockMainMenuButtons();
            ui.GoToComposition(Composition::META_MAIN);
            if (OldScreenSkins* screen = self.get(); screen && outside) screen->Hide();
        });
    }
    _uiIdleRagdoll = AbilitiesPreviewScene::Instance()->ShowWornSkinIn(_preview.get());
    // In-app skins too are found only by their purchase here.
    for (const SkinData& skin : Orvik::Data::DB::Instance()->skins()->Items())
        if (const RuntimeSkinStatus* status = SkinScreenItemBase::StatusFoundByLevel(skin);
            status && status->found && !status->seen)
            _notification = true;
}

void OldScreenSkins::InitUI() {
    made_ = true;
    // AddNewPage can refuse; the break then ends a loop whose condition would otherwise stay true.
    engine::PagedSlideScroller* space = _itemsSpace.get();
    if (space)
        while (static_cast<int>(space->pageCount()) < _pagesCount)
            if (!space->AddNewPage()) break;

    // A copy, so that sorting leaves the table's own order alone; the stable sort keeps that order
    // among equals.
    std::vector<SkinData> skins = Orvik::Data::DB::Instance()->skins()->Items();
    std::stable_sort(skins.begin(), skins.end(), ShownBefore);
    Inventory& inventory = *Inventory::Instance();
    const int perPage = std::max(1, _itemsOnPage);
    int made = 0;
    for (const SkinData& skin : skins) {
        // Integer division picks the page: with 8 a page, cards 0 to 7 go to page 0 and card 8 to
        // page 1. The count includes skins skipped below, so a page follows from the position in
        // the sorted list.
        engine::GameObject* page = space ? space->GetPage(static_cast<size_t>(made / perPage)) : nullptr;
        engine::Transform* parent = page ? page->transform() : (space ? space->transform() : transform());
        engine::GameObject* copy = _itemPrefab ? engine::Instantiate(_itemPrefab.get(), parent) : nullptr;
        auto* card = copy ? copy->GetComponent<OldSkinScreenItem>() : nullptr;
        ++made;
        // Its absence was reported at the set-up.
        RuntimeSkinStatus* status = inventory.GetSkinStatus(skin.itemId);
        if (!status || !card) continue;
        card->Setup(skin, *status, *this);
        _items.emplace_back(card);
    }
    const int holding = (made + perPage - 1) / perPage;
    engine::Log::Info(engine::Format("Remove page from {0}", holding));
    // Pages count from 0, so with 3 in use the first to go is page 3.
    if (space) space->RemovePagesFrom(static_cast<size_t>(holding));
}

void OldScreenSkins::Show(Action onComplete) {
    if (!made_) InitUI();
    if (engine::Camera* camera = PreviewCamera()) {
        camera->SetEnabled(true);
        if (engine::RawImage* image = _preview.get()) image->SetTexture(camera->targetTexture());
    }
    Inventory& inventory = *Inventory::Instance();
    Analytics().LogToAmp("Skin_menu_shown",
                         {{"selected_skin_name", engine::EnumToString(inventory.selectedSkin.Value())}});
    for (const auto& ref : _items)
        if (OldSkinScreenItem* card = ref.get()) card->ScreenShown();
    _showId = inventory.selectedSkin.Value();
    Screen::Show(std::move(onComplete));
}

void OldScreenSkins::ShowInstant() {
    if (!made_) InitUI();
    Screen::ShowInstant();
}

void OldScreenSkins::Hide(Action onComplete) {
    _notification = false;
    // Reported on closing, so trying several skins logs just the last, and going back to the one
    // worn at opening logs nothing. The flag is cleared afterwards so that the next visit starts
    // afresh.
    if (const OldSkinScreenItem* selected = _selectedItem.get();
        _logManualEquip && selected && _showId != selected->SkinId()) {
        const std::string name = engine::EnumToString(selected->SkinId());
        Analytics().LogEquippedContent("skin", name);
        Analytics().LogGADesignEvent(engine::Format("Selected:Content:Skin:{0}", name));
    }
    _logManualEquip = false;
    for (const auto& ref : _items)
        if (OldSkinScreenItem* card = ref.get()) card->ScreenHidden();
    Screen::Hide(std::move(onComplete));
    if (engine::Camera* camera = PreviewCamera()) camera->SetEnabled(false);
}

void OldScreenSkins::HideInstant() {
    Screen::HideInstant();
    if (engine::Camera* camera = PreviewCamera()) camera->SetEnabled(false);
}

void OldScreenSkins::ShowRarityVfx(Rarity rarity) {
    // Switching off comes first: should two rarities share an object, it still ends up on. The
    // find, unlike [], adds no empty entry for an unknown rarity.
    for (auto& [key, vfx] : _vfxes)
        if (engine::GameObject* go = vfx.get()) go->SetActive(false);
    if (auto it = _vfxes.find(rarity); it != _vfxes.end())
        if (engine::GameObject* go = it->second.get()) go->SetActive(true);
}

}  // namespace Orvik::UI
