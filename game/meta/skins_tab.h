#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/paged_slide_scroller.h"
#include "engine/ui/rect_transform.h"
#include "game/data/skin_data.h"

namespace Orvik::UI {

class NewScreenSkins;
class NewSkinScreenItem;
class TabToggle;

// One rarity tab of the skins screen: its cards on one page, found skins first, then unlocked,
// then by unlock level; and its title's badge while a found card is unseen.
class SkinsTab : public engine::Behaviour {
public:
    using SkinData = Orvik::Data::SkinData;

    static constexpr int kColumns = 3;
    static constexpr float kRowHeight = 400;  // canvas units

    void Reflect(engine::Fields& f);

    void Init(const Orvik::Data::SkinRarityData& rarity, TabToggle* tabToggle, NewScreenSkins& parent);
    // One page and one dot, whatever the count.
    void InitPages(int count);
    static std::vector<SkinData>& SortSkins(std::vector<SkinData>& skins);
    // Below 0 puts x first. Found before not found, unlocked before locked, lower unlock level
    // first, and at the same level the one offered on the win screen first; 0 when either skin
    // has no saved status.
    static int ComparisonSkinData(const SkinData& x, const SkinData& y);
    // Brings cards whose status changed forward, moving them in the grid too.
    void SortCards();
    void CheckUnseenSkins();

    // Sizes the tab to the visible area and its pages to the rows of its cards.
    void OnEnable() override;

    // The page the cards go on; the tab's own object before InitPages.
    engine::Transform* FirstPage() const;

    engine::Ref<engine::PagedSlideScroller> _itemsSpace;
    engine::Ref<engine::RectTransform> _pagesRoot;
    engine::Ref<engine::GameObject> _dotsRoot;
    std::vector<engine::Ref<NewSkinScreenItem>> _items;
    engine::Ref<engine::GameObject> _pagePfb;
    engine::Ref<engine::GameObject> _dotPfb;
    Orvik::Data::SkinRarityData _rarity;
    int _pagesCount = 0;
    engine::Ref<NewScreenSkins> _parent;
    engine::Ref<TabToggle> _tabToggle;

private:
    void Layout();
};

}  // namespace Orvik::UI
