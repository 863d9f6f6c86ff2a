/*
 * Runs the superpower selection screen from layout to exit. TrueLayout builds the slots once, Show
 * selects the saved superpower and sorts the slots, and Hide reports whether the choice changed
 * since Show. Slots call back into Unselect, SetDescription and PlaySelectedAbilityFX, while the
 * choice itself lives in the inventory. Two saved tutorial flags steer the first visit: one for
 * the pick, set in Unselect, and one for leaving, set in OnBack.
 */
#include "game/meta/selection/screen_superpowers.h"

#include <string>
#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/i18n/localisation.h"
#include "game/data/db.h"
#include "game/data/table_superpowers.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/selection/fake_scroll_item.h"
#include "game/meta/selection/screen_superpowers_superpower_scroll_item.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

using Orvik::Analytics::AnalyticsAggregator;

namespace {

std::string NameOf(Orvik::Data::SuperpowerData::ItemID id) {
    return engine::EnumToString(id);
}

void CameraOff() {
    if (engine::Camera* camera = AbilitiesPreviewScene::Instance()->previewCamera.get())
        camera->SetEnabled(false);
}

}  // namespace

void ScreenSuperpowers::Reflect(engine::Fields& f) {
    PagedSelectionScreen::Reflect(f);
    f("scroll", scroll);
    f("superpowerScroll", superpowerScroll);
    f("preview", preview);
    f("superpowerTemplate", superpowerTemplate);
    f("noneData", noneData);
}

void ScreenSuperpowers::InitializeScreen() {
    screenType = ScreenType::SCREEN_SUPERPOWERS;
    if (engine::Button* back = backBtn.get()) {
        const engine::Ref<ScreenSuperpowers> self(this);
        back->onClick.AddListener([self] {
            if (ScreenSuperpowers* screen = self.get()) screen->OnBack();
        });
    }
    // The preview here is a sprite set on an image, not the stage this camera films.
    CameraOff();
}

void ScreenSuperpowers::TrueLayout() {
    // A second run would create all pages and slots again.
    if (LaidOut()) return;
    const auto& records = Orvik::Data::DB::Instance()->superpowers()->Items();
    abilitiesCount = static_cast<int>(records.size());
    // Rounds up so that a partly filled page counts: with 6 slots a page, 7 records give (7 + 5) /
    // 6 = 2 pages, and no records give none.
    MakePages((abilitiesCount + kItemsPerPage - 1) / kItemsPerPage);
    // Goes over every place on the pages, not just the records; places past the last record get
    // fillers, so the last page's grid stays full.
    for (int k = 0; k < static_cast<int>(abilityItems.size()); ++k) {
        if (k < abilitiesCount) {
            auto* slot = MakeSlot<ScreenSuperpowersSuperpowerScrollItem>(superpowerTemplate.get(), k);
            slot->Init(records[static_cast<size_t>(k)], *this);
            abilities.emplace_back(slot);
        } else {
            MakeSlot<FakeScrollItem>(fakeTemplate.get(), k);
        }
    }
    // With a single page there is nowhere to scroll to, so neither scrolling nor its dot is
    // needed.
    if (pagesCount == 1) {
        if (engine::ScrollRect* area = scroll.get()) area->SetHorizontal(false);
        if (ScreenAbilitiesDot* dot = dots.empty() ? nullptr : dots.front().get())
            dot->gameObject()->SetActive(false);
    }
}

// Null when no slot has the id, as before the layout, so callers must test the result.
ScreenSuperpowersSuperpowerScrollItem* ScreenSuperpowers::SlotOf(SuperpowerID id) const {
    for (const auto& ref : abilities)
        if (ScreenSuperpowersSuperpowerScrollItem* slot = ref.get(); slot && slot->Id() == id) return slot;
    return nullptr;
}

void ScreenSuperpowers::RefreshSuperpowers() {
    for (size_t i = 0; i < abilityItems.size(); ++i)
        if (ISelectableItem* item = Item(i); item && !item->Selected()) item->Refresh();
}

void ScreenSuperpowers::Show(Action onComplete) {
    Inventory& inventory = *Inventory::Instance();
    const SuperpowerID saved = inventory.selectedSuperpower.Value();
    AnalyticsAggregator::Instance()->LogToAmp("Super_power_menu_shown",
                                              {{"selected_super_power", NameOf(saved)}});
    // Remembered so that Hide can tell whether the player left with another superpower than the
    // one on entry.
    showId = saved;
    PagedSelectionScreen::Show(std::move(onComplete));
    // A delayed unselect left from an earlier hide must not run now, or it would clear the
    // selection made below.
    unselectTween.Kill(false);
    unselectTween = {};
    // Everything after this works on slots, which exist only once TrueLayout has run.
    if (!LaidOut()) return;

    // A saved id that isn't owned, or has no slot, selects nothing and leaves the texts blank.
    if (ScreenSuperpowersSuperpowerScrollItem* slot =
            inventory.SuperpowerUnlocked(saved) ? SlotOf(saved) : nullptr) {
        slot->SetSelected(true);
        SetDescription(saved);
    } else {
        SetText(abilityTitle, "");
        SetText(abilityDescription, "");
    }
    RefreshSuperpowers();

    // Sorts into owned but never used, used, locked, then fillers, keeping table order within each
    // group. Slots A used, B locked, C new and D used come out as C, A, D, B.
    std::vector<engine::Ref<engine::Component>> fresh, used, locked, fillers;
    for (const auto& ref : abilities) {
        ScreenSuperpowersSuperpowerScrollItem* slot = ref.get();
        if (!slot) continue;
        if (!inventory.SuperpowerUnlocked(slot->Id()))
            locked.emplace_back(slot);
        else
            (inventory.SuperpowerUsed(slot->Id()) ? used : fresh).emplace_back(slot);
    }
    // Fillers are found among all items, as they aren't in the abilities list; they go last so
    // that no gap appears between real slots.
    for (const auto& ref : abilityItems)
        if (dynamic_cast<FakeScrollItem*>(ref.get())) fillers.push_back(ref);
    std::vector<engine::Ref<engine::Component>> order;
    for (auto* group : {&fresh, &used, &locked, &fillers})
        order.insert(order.end(), group->begin(), group->end());
    PlaceInOrder(std::move(order));

    // Without a superpower slot there is nothing to point at, and no step.
    if (!inventory.ftueStages.Value().superpowerScreenSelect && !abilities.empty()) {
        if (ISelectableItem* first = Item(0)) HighlightSlot(*first);
        // Keeps the highlighted slot from being scrolled away while the tutorial points at it.
        if (engine::ScrollRect* area = superpowerScroll.get()) area->SetHorizontal(false);
    }
}

void ScreenSuperpowers::Hide(Action onComplete) {
    PagedSelectionScreen::Hide(std::move(onComplete));
    // Read and reported before the selection is dropped, so the report carries the choice the
    // player leaves with.
    const SuperpowerID saved = Inventory::Instance()->selectedSuperpower.Value();
    ReportHide("Super_power_menu_closed", "selected_super_power", NameOf(saved), saved != showId,
               "super_power", engine::Format("Selected:Content:SuperPower:{0}", NameOf(saved)));
    DropSelectionAfterHide();
}

// Stops at the first selected item, which relies on at most one being selected; callers picking a
// new slot must therefore call this before selecting it.
void ScreenSuperpowers::Unselect() {
    for (size_t i = 0; i < abilityItems.size(); ++i)
        if (ISelectableItem* item = Item(i); item && item->Selected()) {
            item->SetSelected(false);
            break;
        }
    if (engine::Image* picture = preview.get()) picture->SetSprite(noneData.inventoryPreview);
    Inventory& inventory = *Inventory::Instance();
    // The first unselect with a superpower owned completes the tutorial's pick step and points at
    // the back button. The saved flag keeps it from happening again; with none owned, the step
    // stays open.
    if (!inventory.ftueStages.Value().superpowerScreenSelect && !inventory.superpowers.Value().empty()) {
        PointAtBack();
        inventory.ftueStages.Value().superpowerScreenSelect = true;
        inventory.ftueStages.Save();
    }
}

void ScreenSuperpowers::SetDescription(SuperpowerID id) {
    // NONE is answered from noneData and never looked up in the table. Both branches are existing
    // objects, so the reference stays valid without a copy.
    const Orvik::Data::SuperpowerData& record =
        id == SuperpowerID::NONE ? noneData : Orvik::Data::DB::Instance()->superpowers()->GetItem(id);
    SetText(abilityTitle, engine::Localisation::GetTranslation(record.Title()));
    SetText(abilityDescription, engine::Localisation::GetTranslation(record.Description()));
}

// Only swaps the preview picture for the record's; no effect is played on this screen.
void ScreenSuperpowers::PlaySelectedAbilityFX(SuperpowerID id) {
    const Orvik::Data::SuperpowerData& record =
        id == SuperpowerID::NONE ? noneData : Orvik::Data::DB::Instance()->superpowers()->GetItem(id);
    if (engine::Image* picture = preview.get()) picture->SetSprite(record.inventoryPreview);
}

void ScreenSuperpowers::OnBack() {
    UIManager::UnlockMainMenuButtons();
    UIManager::Instance()->GoToComposition(Composition::META_MAIN);
    Inventory& inventory = *Inventory::Instance();
    // Leaving happens every time, but what follows runs only on the first exit, so the tutorial's
    // finish event is sent once.
    if (inventory.ftueStages.Value().superpowerScreenExit) return;
    FTUEUtility::Instance()->HideTap();
    inventory.ftueStages.Value().superpowerScreenExit = true;
    inventory.ftueStages.Save();
    AnalyticsAggregator::Instance()->SendFTUEFinishEvent(Orvik::Analytics::FTUEType::super_power);
}

}  // namespace Orvik::UI
