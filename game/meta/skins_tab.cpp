/*
 * Fills one tab with the skin cards of a single rarity and keeps them ordered and sized. PlanCards
 * selects and sorts the skins and marks those the level has reached; Init takes such a list,
 * builds the page and creates the cards. ComparisonSkinData is the one ordering, applied by
 * SortSkins to plain data and by SortCards to live cards. It reads the saved status, so an order
 * can go stale once a skin is found or unlocked.
 */
#include "game/meta/skins_tab.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/new_skin_screen_item.h"
#include "game/meta/new_skin_scrolling_man.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/ui/widgets/tab_toggle.h"

namespace Orvik::UI {

void SkinsTab::Reflect(engine::Fields& f) {
    f("_itemsSpace", _itemsSpace);
    f("_pagesRoot", _pagesRoot);
    f("_dotsRoot", _dotsRoot);
    f("_pagePfb", _pagePfb);
    f("_dotPfb", _dotPfb);
}

// One page and one dot are made whatever the count; Layout makes room for more cards by growing
// the pages root in height.
void SkinsTab::InitPages(int /*count*/) {
    _pagesCount = 1;
    engine::GameObject* page = nullptr;
    if (const engine::GameObject* pfb = _pagePfb.get())
        page = engine::Instantiate(pfb, _pagesRoot ? _pagesRoot->transform() : transform());
    engine::GameObject* dot = nullptr;
    if (const engine::GameObject* pfb = _dotPfb.get())
        dot = engine::Instantiate(pfb, _dotsRoot ? _dotsRoot->transform() : transform());
    if (engine::PagedSlideScroller* space = _itemsSpace.get()) {
        space->AddPage(page);
        space->AddDot(dot);
    }
}

// Without a scroller or a page the cards go directly under the tab. The const_cast is there
// because a const method hands out a transform that callers may change.
engine::Transform* SkinsTab::FirstPage() const {
    if (const engine::PagedSlideScroller* space = _itemsSpace.get())
        if (engine::GameObject* page = space->GetPage(0)) return page->transform();
    return const_cast<SkinsTab*>(this)->transform();
}

// A negative result puts x first. Found comes before not found, then unlocked before locked, then
// the lower unlock level, then showAfterLevelCompletion. A found skin of level 20 thus precedes an
// unfound one of level 5. If either status is missing, the two count as equal.
int SkinsTab::ComparisonSkinData(const SkinData& x, const SkinData& y) {
    Inventory& inventory = *Inventory::Instance();
    const RuntimeSkinStatus* p = inventory.GetSkinStatus(x.itemId);
    const RuntimeSkinStatus* q = inventory.GetSkinStatus(y.itemId);
    if (!p || !q) return 0;
    if (p->found && !q->found) return -1;
    if (q->found && !p->found) return 1;
    if (p->unlocked && !q->unlocked) return -1;
    if (q->unlocked && !p->unlocked) return 1;
    if (x.levelToUnlock > y.levelToUnlock) return 1;
    if (x.levelToUnlock < y.levelToUnlock) return -1;
    if (x.showAfterLevelCompletion) return -1;
    if (y.showAfterLevelCompletion) return 1;
    return 0;
}

std::vector<SkinsTab::SkinData>& SkinsTab::SortSkins(std::vector<SkinData>& skins) {
    // A stable sort: the comparison puts two win-screen skins of one level each before the other,
    // which a quicksort's unguarded scans may run past the end on.
    std::stable_sort(skins.begin(), skins.end(),
                     [](const SkinData& x, const SkinData& y) { return ComparisonSkinData(x, y) < 0; });
    return skins;
}

// Passes over neighbouring cards until one pass swaps nothing. Two showAfterLevelCompletion skins
// that tie on all else compare as -1 in either order, so they are not swapped back and forth and
// the loop can end.
void SkinsTab::SortCards() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < _items.size(); ++i) {
            NewSkinScreenItem* a = _items[i].get();
            NewSkinScreenItem* b = _items[i + 1].get();
            if (!a || !b || ComparisonSkinData(a->_data, b->_data) <= 0) continue;
            // The card moves in the hierarchy along with its entry in _items; changing only one
            // would let the order on screen drift from the list.
            a->transform()->SetSiblingIndex(b->transform()->GetSiblingIndex());
            std::swap(_items[i], _items[i + 1]);
            swapped = true;
        }
    }
}

void SkinsTab::CheckUnseenSkins() {
    bool unseen = false;
    for (const auto& ref : _items)
        if (const NewSkinScreenItem* card = ref.get())
            if (const RuntimeSkinStatus* status = card->Status(); status && status->found && !status->seen)
                unseen = true;
    // Called with false as well, so the tab's mark goes out once no found skin is left unseen.
    if (TabToggle* toggle = _tabToggle.get()) toggle->ShowNotification(unseen);
}

std::vector<SkinsTab::SkinData> SkinsTab::PlanCards(const Orvik::Data::SkinRarityData& rarity, bool& unseen) {
    std::vector<SkinData> skins;
    for (const SkinData& skin : Orvik::Data::DB::Instance()->skins()->Items())
        if (skin.rarity == rarity.rarity) skins.push_back(skin);
    // Sorted before the level finds any: a skin found now moves forward at the first show.
    SortSkins(skins);
    unseen = false;
    // Runs to the end even after unseen turns true, because StatusFoundByLevel also marks and
    // saves the skins whose level has been reached.
    for (const SkinData& skin : skins)
        if (const RuntimeSkinStatus* status = SkinScreenItemBase::StatusFoundByLevel(skin);
            status && status->found && !status->seen)
            unseen = true;
    return skins;
}

void SkinsTab::Init(const Orvik::Data::SkinRarityData& rarity, TabToggle* tabToggle, NewScreenSkins& parent,
                    const std::vector<SkinData>& skins) {
    _rarity = rarity;
    _tabToggle = tabToggle;
    _parent = &parent;
    _items.clear();
    InitPages(static_cast<int>(skins.size()));

    const engine::GameObject* cardPfb = parent._itemPrefab.get();
    Inventory& inventory = *Inventory::Instance();
    // Serves only the log line below; every card goes to the first page however many there are.
    int c = 0;
    for (const SkinData& skin : skins) {
        // Without a prefab a bare object is created and then parented by hand, and the card
        // component is added further down if the object has none.
        engine::GameObject* object =
            cardPfb ? engine::Instantiate(cardPfb, FirstPage()) : engine::GameObject::Create("Card");
        if (!cardPfb) object->transform()->SetParent(FirstPage(), false);
        if (++c == parent._itemsOnPage) {
            engine::Log::Info("page " + std::to_string(0) + "full. items: " + std::to_string(c));
            c = 0;
        }
        // Its absence was reported when the tab was planned.
        RuntimeSkinStatus* status = inventory.GetSkinStatus(skin.itemId);
        if (!status) continue;
        NewSkinScreenItem* card = object->GetComponent<NewSkinScreenItem>();
        if (!card) card = object->AddComponent<NewSkinScreenItem>();
        card->Setup(skin, *status, parent, *this, _itemsSpace.get());
        _items.emplace_back(card);
    }
    // Needs the filled _items, as it goes through the cards and not the skin list.
    CheckUnseenSkins();
    if (NewSkinScrollingMan* scroller = GetComponentInParent<NewSkinScrollingMan>(true))
        scroller->vertical.emplace_back(_pagesRoot.get());
    // Has to follow the loop, since the height depends on how many cards were added.
    Layout();
}

// Takes the visible size anew at each enable. Before Init there are no cards, which gives zero
// rows and a zero height.
void SkinsTab::OnEnable() {
    Layout();
}

void SkinsTab::Layout() {
    engine::RectTransform* own = engine::RectTransform::Of(*gameObject());
    engine::RectTransform* strip = own->parentRect();
    // The size comes from two levels up, the parent of the strip that holds the tabs; without that
    // ancestor the sizes stay as they are.
    engine::RectTransform* visible = strip ? strip->parentRect() : nullptr;
    if (!visible) return;
    const engine::Rect rect = visible->rect();
    own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, rect.width);
    own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, rect.height);
    if (engine::RectTransform* pages = _pagesRoot.get()) {
        // Rounds up so a part-filled row gets its full height: if kColumns were 3, 7 cards would
        // give (7 + 2) / 3 = 3 rows, and 6 cards 2.
        const int rows = (static_cast<int>(_items.size()) + kColumns - 1) / kColumns;
        pages->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, rect.width);
        pages->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                         static_cast<float>(rows) * kRowHeight);
    }
}

}  // namespace Orvik::UI
