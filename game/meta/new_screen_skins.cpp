/*
 * Runs the skins screen from the data check to the hide. InitializeScreen checks the skins table
 * against the screen's effects and card parts and plans one tab per rarity; the first Show or
 * ShowInstant turns that plan into tabs, cards and title toggles. A show then refreshes the cards
 * from the inventory, which also settles the previewed card, and moves toggles and scroller to it.
 * Cards write into _selectedItem and _equippedNewSkin, which Refresh, FindRow and Leave read.
 * Hiding a shown screen runs Leave first, then puts the worn skin back on the preview hero.
 */
#include "game/meta/new_screen_skins.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "game/combat/ragdoll.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/new_skin_screen_item.h"
#include "game/meta/new_skin_scrolling_man.h"
#include "game/meta/skins_tab.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/tab_toggle.h"

namespace Orvik::UI {

bool NewScreenSkins::_notification = false;

namespace {

engine::StaticReset resetNotification{[] { NewScreenSkins::_notification = false; }};

Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

engine::Camera* PreviewCamera() {
    return AbilitiesPreviewScene::Instance()->previewCamera.get();
}

// Copies the prefab under the parent, or creates an empty object of the given name when there is
// no prefab, and returns its T, adding one if the object has none. Tabs and toggles can therefore
// be built even where a prefab field is unset.
template <class T>
T* Made(const engine::Ref<engine::GameObject>& pfb, engine::Transform* parent, const char* name) {
    engine::GameObject* object = nullptr;
    if (const engine::GameObject* source = pfb.get())
        object = engine::Instantiate(source, parent);
    else
        object = engine::GameObject::Create(name);
    if (!pfb) object->transform()->SetParent(parent, false);
    T* component = object->GetComponent<T>();
    return component ? component : object->AddComponent<T>();
}

}  // namespace

NewScreenSkins::NewScreenSkins() {
    appearSeconds = 0.3f;
    appearEase = engine::Ease::OutExpo;
    hideSeconds = 0.3f;
    hideEase = engine::Ease::InExpo;
}

void NewScreenSkins::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_preview", _preview);
    f("_vfxes", _vfxes);
    f("_uiIdleRagdoll", _uiIdleRagdoll);
    f("_backBtn", _backBtn);
    f("_tabToggleRoot", _tabToggleRoot);
    f("_contentRoot", _contentRoot);
    f("_itemPrefab", _itemPrefab);
    f("_tabPfb", _tabPfb);
    f("tabTogglePfb", tabTogglePfb);
    f("_itemsOnPage", _itemsOnPage);
}

void NewScreenSkins::CheckRarities() const {
    const NewSkinScreenItem* card = _itemPrefab ? _itemPrefab->GetComponent<NewSkinScreenItem>() : nullptr;
    for (const auto& skin : Orvik::Data::DB::Instance()->skins()->Items()) {
        // Only the key is looked up: an entry with an empty reference passes here, and
        // ShowRarityVfx later skips it.
        if (!_vfxes.count(skin.rarity))
            throw engine::Exception(
                engine::Format("NewScreenSkins: skin {0} has the rarity {1}, which _vfxes has "
                               "no effect for",
                               skin.itemId, skin.rarity));
        if (!card || !card->_rarityWidgets.count(skin.rarity))
            throw engine::Exception(
                engine::Format("NewScreenSkins: skin {0} has the rarity {1}, which the card's "
                               "_rarityWidgets has no set for",
                               skin.itemId, skin.rarity));
    }
}

void NewScreenSkins::InitializeScreen() {
    screenType = ScreenType::NEW_SCREEN_SKINS;
    // A set-up that threw leaves checked_ false, so a later call checks again; one that passed is
    // not repeated, which keeps the back button from getting a second listener and the plan from
    // getting its tabs twice.
    if (checked_) return;
    try {
        CheckRarities();
    } catch (const engine::Exception&) {
        // Calls the base directly: this class's own HideInstant would also switch off the preview
        // camera and, on a shown screen, run Leave.
        Screen::HideInstant();
        throw;
    }
    if (engine::Button* back = _backBtn.get()) {
        // The handler holds a Ref and asks it again at the click, so it does nothing if the screen
        // is gone by then.
        const engine::Ref<NewScreenSkins> self(this);
        back->onClick.AddListener([self] {
            if (NewScreenSkins* screen = self.get()) screen->BackToMenu();
        });
    }

    _uiIdleRagdoll = AbilitiesPreviewScene::Instance()->ShowWornSkinIn(_preview.get());
    // By rarity value: the map's order.
    for (const auto& [rarity, record] : Orvik::Data::DB::Instance()->skins()->_skinRarities) {
        bool unseen = false;
        planned_.push_back({record, SkinsTab::PlanCards(record, unseen)});
        if (unseen) _notification = true;
    }
    checked_ = true;
}

void NewScreenSkins::MakeTabs() {
    // Set before the work, not after it: the queued UpdateInAppSkinItem calls at the end would
    // otherwise put their ids back into the queue.
    made_ = true;
    engine::Transform* contentRoot = _contentRoot ? _contentRoot->transform() : transform();
    engine::Transform* toggleRoot = _tabToggleRoot ? _tabToggleRoot->transform() : transform();
    for (const PlannedTab& plan : planned_) {
        _tabs.emplace_back(Made<SkinsTab>(_tabPfb, contentRoot, "Tab"));
        TabToggle* toggle = Made<TabToggle>(tabTogglePfb, toggleRoot, "TabToggle");
        toggle->Init(plan.rarity.rarityStringOnSkinsScreen, _tabToggleRoot.get());
        _tabToggles.emplace_back(toggle);
    }
    // Listeners wait for a second pass, when _tabs and _tabToggles are complete, since
    // OnTabActivated indexes both. The captured index is the place in these vectors, not the
    // rarity value.
    const engine::Ref<NewScreenSkins> self(this);
    for (size_t t = 0; t < _tabs.size(); ++t) {
        TabToggle* toggle = _tabToggles[t].get();
        const int index = static_cast<int>(t);
        toggle->OnActivateTab.AddListener([self, index](bool on) {
            if (NewScreenSkins* screen = self.get()) screen->OnTabActivated(index, on);
        });
        const PlannedTab& plan = planned_[t];
        const bool on = toggle->_toggle && toggle->_toggle->isOn();
        toggle->SetColor(on ? plan.rarity.selectedTabTitleColor : plan.rarity.deselectedTabTitleColor);
        _tabs[t]->Init(plan.rarity, toggle, *this, plan.skins);
    }
    planned_.clear();
    if (NewSkinScrollingMan* scroller = GetComponent<NewSkinScrollingMan>()) scroller->InitializeScreen();
    for (SkinID id : std::exchange(inAppLooks_, {})) UpdateInAppSkinItem(id);
}

void NewScreenSkins::OnTabActivated(int t, bool on) {
    if (t < 0 || static_cast<size_t>(t) >= _tabs.size()) return;
    SkinsTab* tab = _tabs[static_cast<size_t>(t)].get();
    TabToggle* toggle = _tabToggles[static_cast<size_t>(t)].get();
    // Acts on the tab last shown. With tab 0 showing and tab 2 tapped, the off call for 0 marks
    // its cards seen and saves, then the on call for 2 sets _lastTabShowing to 2. This relies on
    // the off call coming first: after the on call, tab 0 would no longer match and its cards
    // would stay unseen.
    if (t == _lastTabShowing && tab) {
        if (toggle) toggle->ShowNotification(false);
        for (const auto& ref : tab->_items)
            if (NewSkinScreenItem* card = ref.get()) {
                if (RuntimeSkinStatus* status = card->Status()) status->seen = true;
                card->HideNotification();
            }
        Inventory::Instance()->skinsStatus.Save();
    }
    if (on) _lastTabShowing = t;
    if (toggle && tab)
        toggle->SetColor(on ? tab->_rarity.selectedTabTitleColor : tab->_rarity.deselectedTabTitleColor);
}

// The order matters: the cards' ScreenShown sets _selectedItem from the saved skin, and the search
// for the tab and row further down depends on it.
void NewScreenSkins::Refresh() {
    const int n = static_cast<int>(_tabs.size());
    if (engine::RectTransform* content = _contentRoot.get()) {
        // One screen width per tab, side by side: three tabs on a screen 1080 wide give 3240.
        const float width = engine::RectTransform::Of(*gameObject())->rect().width;
        content->SetSizeDelta({width * static_cast<float>(n), 200});
    }
    if (engine::Camera* camera = PreviewCamera()) {
        camera->SetEnabled(true);
        if (engine::RawImage* image = _preview.get()) image->SetTexture(camera->targetTexture());
    }
    Inventory& inventory = *Inventory::Instance();
    Analytics().LogToAmp("Skin_menu_shown",
                         {{"selected_skin_name", engine::EnumToString(inventory.selectedSkin.Value())}});
    for (const auto& tabRef : _tabs) {
        SkinsTab* tab = tabRef.get();
        if (!tab) continue;
        for (const auto& ref : tab->_items)
            if (NewSkinScreenItem* card = ref.get()) card->ScreenShown();
        tab->CheckUnseenSkins();
    }
    _lastInGameEquippedSkinId = inventory.selectedSkin.Value();

    NewSkinScrollingMan* scroller = GetComponent<NewSkinScrollingMan>();
    // Held true while the code, not the player, sets the toggles and snaps the scroller, and
    // released after the last snap.
    if (scroller) scroller->ignoreTabUpdate = true;
    // The tab that holds the previewed card, by its place among the tabs: a rarity the table
    // lacks leaves no gap there.
    int s = 0;
    if (const NewSkinScreenItem* selected = _selectedItem.get())
        for (size_t t = 0; t < _tabs.size(); ++t)
            if (const SkinsTab* tab = _tabs[t].get(); tab && tab->_rarity.rarity == selected->_data.rarity) {
                s = static_cast<int>(t);
                break;
            }
    const int row = s < n && _tabs[static_cast<size_t>(s)] ? FindRow(*_tabs[static_cast<size_t>(s)]) : 0;
    for (size_t t = 0; t < _tabToggles.size(); ++t) {
        if (TabToggle* toggle = _tabToggles[t].get())
            if (engine::Toggle* control = toggle->_toggle.get()) control->SetIsOn(static_cast<int>(t) == s);
        if (scroller) scroller->SnapInstantVertical(static_cast<int>(t), static_cast<int>(t) == s ? row : 0);
    }
    if (scroller) {
        scroller->SnapInstantHorizontal(s);
        scroller->ignoreTabUpdate = false;
    }
    for (const auto& tabRef : _tabs)
        if (SkinsTab* tab = tabRef.get()) tab->SortCards();
}

void NewScreenSkins::Show(Action onComplete) {
    if (!checked_) {
        if (onComplete) onComplete();
        return;
    }
    if (!made_) MakeTabs();
    Refresh();
    Screen::Show(std::move(onComplete));
}

void NewScreenSkins::ShowInstant() {
    if (!checked_) return;
    if (!made_) MakeTabs();
    Refresh();
    Screen::ShowInstant();
}

void NewScreenSkins::Leave() {
    _notification = false;
    // The skin worn now, not the card previewed last, which may be one not owned.
    const SkinID worn = Inventory::Instance()->selectedSkin.Value();
    // Reported only if a card was selected here and the worn skin differs from the one at the
    // show. Going from skin A to B and back to A sets the flag but reports nothing.
    if (_equippedNewSkin && _lastInGameEquippedSkinId != worn) {
        const std::string name = engine::EnumToString(worn);
        Analytics().LogEquippedContent("skin", name);
        Analytics().LogGADesignEvent(engine::Format("Selected:Content:Skin:{0}", name));
    }
    _equippedNewSkin = false;
    for (const auto& tabRef : _tabs)
        if (SkinsTab* tab = tabRef.get())
            for (const auto& ref : tab->_items)
                if (NewSkinScreenItem* card = ref.get()) card->ScreenHidden();
}

// The stage goes back to the worn skin: the next screen to show it must not find one tried on here.
void NewScreenSkins::Hide(Action onComplete) {
    Leave();
    Screen::Hide(std::move(onComplete));
    if (engine::Camera* camera = PreviewCamera()) camera->SetEnabled(false);
    AbilitiesPreviewScene::Instance()->SetSkin(
        Orvik::Data::DB::Instance()->skins()->GetItem(Inventory::Instance()->selectedSkin.Value()));
}

void NewScreenSkins::HideInstant() {
    // Read before the base hide, which may change shown, because the stage reset further down
    // needs the same answer.
    const bool wasShown = shown;
    if (wasShown) Leave();
    Screen::HideInstant();
    if (engine::Camera* camera = PreviewCamera()) camera->SetEnabled(false);
    if (wasShown)
        AbilitiesPreviewScene::Instance()->SetSkin(
            Orvik::Data::DB::Instance()->skins()->GetItem(Inventory::Instance()->selectedSkin.Value()));
}

void NewScreenSkins::BackToMenu() {
    // Undoes the LockMainMenuButtons call that MainNavBarBtnSkins::OnClick makes on the way in.
    UIManager::UnlockMainMenuButtons();
    UIManager::Instance()->GoToComposition(Composition::META_MAIN);
}

void NewScreenSkins::UpdateInAppSkinItem(SkinID skinId) {
    // No cards exist yet, so the id waits for MakeTabs. A repeated id does no harm, as the card
    // just takes the same fixed look again.
    if (!made_) {
        inAppLooks_.push_back(skinId);
        return;
    }
    for (const auto& tabRef : _tabs)
        if (SkinsTab* tab = tabRef.get())
            for (const auto& ref : tab->_items)
                if (NewSkinScreenItem* card = ref.get(); card && card->SkinId() == skinId)
                    card->UpdateInAppSkin();
}

// Divides the card's index by the three columns and stops at the last full row but one, which
// keeps two rows in view. With 12 cards, index 4 gives row 1, while index 10 gives 3 and is held
// to 12 / 3 - 2 = 2; with 3 cards the limit is 0. No previewed card, or one from another tab,
// gives 0 too.
int NewScreenSkins::FindRow(const SkinsTab& tab) const {
    const NewSkinScreenItem* selected = _selectedItem.get();
    if (!selected) return 0;
    const int n = static_cast<int>(tab._items.size());
    for (int i = 0; i < n; ++i)
        if (const NewSkinScreenItem* card = tab._items[static_cast<size_t>(i)].get();
            card && card->SkinId() == selected->SkinId())
            return std::clamp(i / SkinsTab::kColumns, 0, std::max(0, n / SkinsTab::kColumns - 2));
    return 0;
}

void NewScreenSkins::ShowRarityVfx(Rarity rarity) {
    // All effects go off first, so the last rarity's effect does not stay on beside the new one; a
    // rarity without an entry leaves them all off.
    for (const auto& [key, ref] : _vfxes)
        if (engine::GameObject* vfx = ref.get()) vfx->SetActive(false);
    auto it = _vfxes.find(rarity);
    if (it != _vfxes.end())
        if (engine::GameObject* vfx = it->second.get()) vfx->SetActive(true);
}

}  // namespace Orvik::UI
